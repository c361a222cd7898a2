#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "entry/run_mode.h"

namespace {

struct ModeCase {
    std::vector<const wchar_t*> args;  // after argument 0
    RunMode mode;
    const wchar_t* directory;
    int allowShortcuts;
    bool launchClient;                 // with LaunchAfterInstall true
};

RunPlan Choose(const std::vector<const wchar_t*>& args, bool launchAfterInstall = true)
{
    std::vector<const wchar_t*> argv{L"C:\\dl\\setup.exe"};
    argv.insert(argv.end(), args.begin(), args.end());
    return ChooseRunMode(static_cast<int>(argv.size()), argv.data(), launchAfterInstall);
}

class RunModeTable : public testing::TestWithParam<ModeCase> {};

TEST_P(RunModeTable, ChoosesTheFirstMatchingRow)
{
    const ModeCase& c = GetParam();
    RunPlan plan = Choose(c.args);
    EXPECT_EQ(plan.mode, c.mode);
    if (c.directory)
        EXPECT_STREQ(plan.directory, c.directory);
    else
        EXPECT_EQ(plan.directory, nullptr);
    if (plan.mode != RunMode::Gui) {
        EXPECT_EQ(plan.allowShortcuts, c.allowShortcuts);
        EXPECT_EQ(plan.launchClient, c.launchClient);
    }
}

const wchar_t* const kSix[] = {L"/s", L"a", L"b", L"c", L"d", L"e", L"f"};

INSTANTIATE_TEST_SUITE_P(
    Modes, RunModeTable,
    testing::Values(
        ModeCase{{L"/S", L"x", L"D:\\Games\\Acc", L"1", L"0"}, RunMode::SilentGivenDirectory, L"D:\\Games\\Acc", 0, true},
        ModeCase{{L"/s", L"x", L"D:\\Games", L"0", L"7"}, RunMode::SilentGivenDirectory, L"D:\\Games", 7, false},
        ModeCase{{L"/s", L"x", L"D:\\Games", L"1"}, RunMode::SilentGivenDirectory, L"D:\\Games", 1, true},
        ModeCase{{L"/s", L"x", L"D:\\Games", L"2"}, RunMode::SilentGivenDirectory, L"D:\\Games", 1, false},
        ModeCase{{L"/verysilent", L"x", L"D:\\Games"}, RunMode::SilentGivenDirectory, L"D:\\Games", 1, true},
        ModeCase{{L"/VerySilent", L"x", L"D:\\Games"}, RunMode::SilentGivenDirectory, L"D:\\Games", 1, true},
        ModeCase{{L"/s"}, RunMode::SilentDefaultDirectory, nullptr, 1, true},
        ModeCase{{L"/s", L"x"}, RunMode::SilentDefaultDirectory, nullptr, 1, true},
        ModeCase{{kSix[0], kSix[1], kSix[2], kSix[3], kSix[4], kSix[5], kSix[6]}, RunMode::SilentDefaultDirectory, nullptr, 1,
                 true},
        ModeCase{{}, RunMode::Gui, nullptr, 0, false},
        ModeCase{{L"/x"}, RunMode::Gui, nullptr, 0, false},
        ModeCase{{L"x", L"/s"}, RunMode::Gui, nullptr, 0, false},
        ModeCase{{L"/silent", L"x", L"D:\\Games"}, RunMode::Gui, nullptr, 0, false}));

TEST(RunMode, DefaultDirectoryModesFollowLaunchAfterInstall)
{
    EXPECT_FALSE(Choose({L"/s"}, false).launchClient);
    EXPECT_FALSE(Choose({L"/s", L"x", L"D:\\Games"}, false).launchClient);
    EXPECT_TRUE(Choose({L"/s", L"x", L"D:\\Games", L"1"}, false).launchClient);
}

TEST(ArgumentNumber, ReadsTheLeadingDecimalNumber)
{
    struct {
        const wchar_t* text;
        int value;
    } cases[] = {{L"1", 1}, {L"01", 1}, {L"1x", 1}, {L"yes", 0}, {L"", 0}, {L" 1", 1}, {L"-1", -1}, {L"+1", 1}, {L"10", 10}};
    for (const auto& c : cases)
        EXPECT_EQ(ArgumentNumber(c.text), c.value) << testing::PrintToString(std::wstring(c.text));
}

TEST(JoinArguments, EndsEveryArgumentWithASpace)
{
    const wchar_t* argv[] = {L"setup.exe", L"/s", L"D:\\a b"};
    EXPECT_EQ(JoinArguments(3, argv), L"setup.exe /s D:\\a b ");
    EXPECT_EQ(JoinArguments(0, argv), L"");
}

TEST(DirectoryArgument, BecomesCodePage936Text)
{
    Slot slot;
    ASSERT_TRUE(DirectoryArgumentToSlot(L"D:\\\u6e38\u620f", slot));  // 游戏
    EXPECT_STREQ(slot, "D:\\\xD3\xCE\xCF\xB7");
}

TEST(DirectoryArgument, CharactersOutsideTheCodePageArriveAsQuestionMarks)
{
    Slot slot;
    ASSERT_TRUE(DirectoryArgumentToSlot(L"D:\\caf\u00e9\u0e01", slot));  // é is in GBK, Thai ko kai is not
    EXPECT_STREQ(slot, "D:\\caf\xA8\xA6?");
}

TEST(DirectoryArgument, RefusesWhatDoesNotFitOrCarriesAQuote)
{
    Slot slot;
    std::memset(slot, 'k', sizeof slot);
    std::wstring fits = L"C:\\" + std::wstring(256, L'a');               // 259 bytes
    std::wstring tooLong = fits + L"a";                                   // 260 bytes
    std::wstring wideTooLong = L"C:\\" + std::wstring(129, L'\u6e38');    // 3 + 258 bytes
    EXPECT_FALSE(DirectoryArgumentToSlot(tooLong.c_str(), slot));
    EXPECT_FALSE(DirectoryArgumentToSlot(wideTooLong.c_str(), slot));
    EXPECT_FALSE(DirectoryArgumentToSlot(L"D:\\Games\" /evil \"x", slot));
    EXPECT_EQ(slot[0], 'k') << "a refused argument leaves the slot as it was";
    ASSERT_TRUE(DirectoryArgumentToSlot(fits.c_str(), slot));
    EXPECT_EQ(std::strlen(slot), 259u);
}

}  // namespace
