#include <gtest/gtest.h>

#include <vector>

#include "entry/run_mode.h"
#include "support/refusal_printer.h"

namespace {

struct ModeCase {
    std::vector<const wchar_t*> args;  // after argument 0
    RunMode mode;
    // Null when the plan must carry no directory.
    const wchar_t* directory;
    // A number, not a flag: argument 5 reaches the plan as it was read, so "7" gives 7.
    int allowShortcuts;
    bool launchClient;                 // with LaunchAfterInstall true
    // The wizard's rows keep the defaults: it asks for shortcuts and decides
    // the client's start itself, at the finish notice.
};

// Puts a program path in front as argument 0, so args[0] arrives as argument 1. The pointer array
// ends with this call, but the texts are literals, so a directory pointing at one of them stays
// valid in the returned plan.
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
    EXPECT_EQ(plan.allowShortcuts, c.allowShortcuts);
    EXPECT_EQ(plan.launchClient, c.launchClient);
}

// With argument 0 this makes eight arguments. The row using it expects the default directory
// although a third argument is present, while the rows with three to five arguments take theirs.
const wchar_t* const kSix[] = {L"/s", L"a", L"b", L"c", L"d", L"e", L"f"};

// The switch counts only as argument 1 and in either case: {"x", "/s"} opens the wizard, as does
// "/silent". Argument 3 is the directory. Argument 4 starts the client only when it is 1, so "2"
// gives false; argument 5 sets allowShortcuts, which is 1 when absent.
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
        ModeCase{{}, RunMode::Gui, nullptr, 1, false},
        ModeCase{{L"/x"}, RunMode::Gui, nullptr, 1, false},
        ModeCase{{L"x", L"/s"}, RunMode::Gui, nullptr, 1, false},
        ModeCase{{L"/silent", L"x", L"D:\\Games"}, RunMode::Gui, nullptr, 1, false}));

TEST(RunMode, DefaultDirectoryModesFollowLaunchAfterInstall)
{
    EXPECT_FALSE(Choose({L"/s"}, false).launchClient);
    EXPECT_FALSE(Choose({L"/s", L"x", L"D:\\Games"}, false).launchClient);
    // An explicit argument 4 wins over LaunchAfterInstall: "1" starts the client even though the
    // setting is false.
    EXPECT_TRUE(Choose({L"/s", L"x", L"D:\\Games", L"1"}, false).launchClient);
}

TEST(ArgumentNumber, ReadsTheLeadingDecimalNumber)
{
    // Leading blanks and a sign are accepted and reading stops at the first other character, so
    // "1x" is 1; a text without a number is 0.
    struct {
        const wchar_t* text;
        int value;
    } cases[] = {{L"1", 1}, {L"01", 1}, {L"1x", 1}, {L"yes", 0}, {L"", 0}, {L" 1", 1}, {L"-1", -1}, {L"+1", 1}, {L"10", 10}};
    for (const auto& c : cases)
        EXPECT_EQ(ArgumentNumber(c.text), c.value) << testing::PrintToString(std::wstring(c.text));
}

TEST(JoinArguments, EndsEveryArgumentWithASpace)
{
    // The argument with a space gets no quotes, so the joined text cannot be split back into the
    // same arguments.
    const wchar_t* argv[] = {L"setup.exe", L"/s", L"D:\\a b"};
    EXPECT_EQ(JoinArguments(3, argv), L"setup.exe /s D:\\a b ");
    EXPECT_EQ(JoinArguments(0, argv), L"");
}

// Nothing on this machine is a system folder; the edition joins nothing longer than 52 bytes.
InstallDirContext NoSystemFolders()
{
    InstallDirContext context;
    // Decides how long a directory may be: its slash form plus 52 must stay within 259 bytes.
    context.longestEntry = 52;
    return context;
}

TEST(DirectoryArgument, BecomesCodePage936Text)
{
    std::string dir;
    ASSERT_EQ(InstallDirFromArgument(L"D:\\\u6e38\u620f", "C:\\cwd", NoSystemFolders(), dir), InstallDirRefusal::None);  // 游戏
    EXPECT_EQ(dir, "D:\\\xD3\xCE\xCF\xB7");
}

TEST(DirectoryArgument, CharactersOutsideTheCodePageArriveAsQuestionMarks)
{
    std::string dir;
    // é is in GBK, Thai ko kai is not
    ASSERT_EQ(InstallDirFromArgument(L"D:\\caf\u00e9\u0e01", "C:\\cwd", NoSystemFolders(), dir), InstallDirRefusal::None);
    // Accepted because the component keeps real characters beside the '?'; one that turns into
    // question marks alone is a VanishedComponent.
    EXPECT_EQ(dir, "D:\\caf\xA8\xA6?");
}

TEST(DirectoryArgument, CarelessAndHostileArgumentsAreRefused)
{
    using R = InstallDirRefusal;
    const std::wstring fits = L"C:\\" + std::wstring(203, L'a');  // slash form 207 + 52 = 259
    const struct {
        std::wstring argument;
        R refusal;
        std::string dir;  // when allowed
    } table[] = {
        {L"", R::Empty, ""},
        {L"C:", R::DriveRoot, ""},
        {L"C:\\", R::DriveRoot, ""},
        {L"C:\\\uac8c\uc784", R::VanishedComponent, ""},  // 게임
        {L"C:\\a\\\U0001F600", R::VanishedComponent, ""},
        {L"C:\\?", R::ForbiddenChar, ""},  // typed, not a character the code page lacks
        {L"\\\\server\\share", R::Share, ""},
        {L"\\\\localhost\\C$\\Windows", R::Share, ""},
        // Another installer's switches where the directory is expected, judged
        // before "/LOG=..." is anchored to "C:\\LOG=...".
        {L"/LOG=C:\\zk.log", R::Switch, ""},
        {L"/NORESTART", R::Switch, ""},
        {L"-quiet", R::Switch, ""},
        {L"C:\\Windows\\System32:x", R::Stream, ""},
        {L"C:\\Games\\CON", R::ReservedName, ""},
        {L"\\??\\C:\\Games", R::DeviceForm, ""},  // not anchored to "C:\\??\\C:\\Games"
        {L"C:\\" + std::wstring(128, L'\u6e38'), R::NoRoomForEntries, ""},  // 259 bytes
        {fits + L"a", R::NoRoomForEntries, ""},
        {L"C:\\" + std::wstring(257, L'a'), R::TooLong, ""},
        {L"D:\\Games\" /evil \"x", R::ForbiddenChar, ""},  // judged as given, before its code page text
        {L"..\\up", R::DotComponent, ""},
        {fits, R::None, std::string("C:\\") + std::string(203, 'a')},
        {L"rel\\dir", R::None, "C:\\cwd\\rel\\dir"},
        {L"\\top", R::None, "C:\\top"},
        {L"D:\\Games\\   ", R::None, "D:\\Games\\   "},
        {L"C:\\\uac8c\uc784x", R::None, "C:\\??x"},
        {L"rel-dir", R::None, "C:\\cwd\\rel-dir"},  // controls: '-' and '/' past the first character
        {L"C:/Games/-x", R::None, "C:/Games/-x"},
    };
    for (const auto& c : table) {
        std::string dir = "unchanged";
        EXPECT_EQ(InstallDirFromArgument(c.argument.c_str(), "C:\\cwd", NoSystemFolders(), dir), c.refusal)
            << c.dir;
        EXPECT_EQ(dir, c.refusal == R::None ? c.dir : "unchanged");
    }
}

TEST(DirectoryArgument, ARelativeOneIsRefusedWhenTheCurrentDirectoryIsUnknown)
{
    std::string dir;
    EXPECT_EQ(InstallDirFromArgument(L"rel", "", NoSystemFolders(), dir), InstallDirRefusal::NotAbsolute);
}

}  // namespace
