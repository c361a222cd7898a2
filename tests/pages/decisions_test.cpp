// The wizard's decisions over plain texts and numbers.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include "base/scoped_handle.h"
#include "pages/display_path.h"
#include "pages/page_backgrounds.h"
#include "pages/page_messages.h"
#include "pages/page_texts.h"
#include "pages/path_rules.h"
#include "pages/progress_listeners.h"
#include "pages/progress_pacing.h"
#include "pages/start_report.h"
#include "pages/wizard_exit.h"
#include "support/wait.h"

namespace {

struct ElideCase {
    const wchar_t* before;
    const wchar_t* after;
    bool changed;
};

class ElidePathTable : public testing::TestWithParam<ElideCase> {};

TEST_P(ElidePathTable, TakesOneMoreDirectoryBeforeTheLastComponent)
{
    std::wstring text = GetParam().before;
    EXPECT_EQ(ElidePath(text), GetParam().changed);
    EXPECT_EQ(text, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ElidePathTable,
    testing::Values(
        ElideCase{L"C:\\Program Files\\Games\\Zone\\zelkor_qmbt", L"C:\\Program Files\\Games\\...\\zelkor_qmbt", true},
        ElideCase{L"C:\\Program Files\\Games\\...\\zelkor_qmbt", L"C:\\Program Files\\...\\zelkor_qmbt", true},
        ElideCase{L"C:\\Program Files\\...\\zelkor_qmbt", L"C:\\...\\zelkor_qmbt", true},
        ElideCase{L"C:\\...\\zelkor_qmbt", L"C:\\...\\zelkor_qmbt", false},
        ElideCase{L"C:\\zelkor_qmbt", L"C:\\zelkor_qmbt", false},
        ElideCase{L"zelkor_qmbt", L"zelkor_qmbt", false},
        ElideCase{L"", L"", false},
        ElideCase{L"C:\\a\\", L"C:\\...\\", true}));

// Ten pixels per character: 30 characters fit.
SIZE TenPerCharacter(const std::wstring& text)
{
    return {static_cast<LONG>(text.size() * 10), 16};
}

TEST(FitDisplayPath, ShortensUntilItFitsMeasuringOncePerStep)
{
    int measured = 0;
    auto measure = [&measured](const std::wstring& text) {
        ++measured;
        return TenPerCharacter(text);
    };
    // 41 characters; each step takes one directory.
    DisplayPath shown = FitDisplayPath(L"C:\\Program Files\\Games\\Zone\\zelkor_qmbt\\x", measure);
    EXPECT_EQ(shown.text, L"C:\\Program Files\\Games\\...\\x");
    EXPECT_EQ(shown.size.cx, 280);
    EXPECT_EQ(measured, 3);  // the whole path, then two shortened ones
}

TEST(FitDisplayPath, LeavesAPathThatFitsAndStopsWhenNothingIsLeftToTake)
{
    EXPECT_EQ(FitDisplayPath(L"C:\\Program Files\\zelkor_qmbt", TenPerCharacter).text,
              L"C:\\Program Files\\zelkor_qmbt");
    const std::wstring wide = L"C:\\" + std::wstring(40, L'x');
    DisplayPath shown = FitDisplayPath(wide, TenPerCharacter);
    EXPECT_EQ(shown.text, wide);
    EXPECT_EQ(shown.size.cx, 430);
}

struct IllegalCase {
    std::string path;
    bool illegal;
};

class IllegalCharacters : public testing::TestWithParam<IllegalCase> {};

TEST_P(IllegalCharacters, LooksFromTheFourthCharacterAndNeverAtSecondBytes)
{
    EXPECT_EQ(IllegalPathCharacters(GetParam().path), GetParam().illegal) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, IllegalCharacters,
    testing::Values(IllegalCase{"C:\\Games\\zelkor", false}, IllegalCase{"C:\\a|b", true},
                    IllegalCase{"C:\\a*b", true}, IllegalCase{"C:\\a\"b", true}, IllegalCase{"C:\\a<b", true},
                    IllegalCase{"C:\\a>b", true}, IllegalCase{"C:\\a?b", true}, IllegalCase{"C:\\a/b", true},
                    IllegalCase{"C:\\a:b", true}, IllegalCase{"C:\\|", true},
                    // the first three characters are not examined
                    IllegalCase{"C:/ab", false}, IllegalCase{"?:\\ab", false},
                    // second bytes that look like forbidden characters: 0x81 0x7C, 0x81 0x3F, 0xB2 0x2F
                    IllegalCase{"C:\\\x81\x7C", false}, IllegalCase{"C:\\a\x81?b", false},
                    IllegalCase{"C:\\a\xB2/", false},
                    // a double-byte character counts as one character
                    IllegalCase{"\xD6\xD0:\\a", false}, IllegalCase{"\xD6\xD0\xCE\xC4\\a:", true},
                    // a lead byte at the very end is a character of its own
                    IllegalCase{"C:\\a\x81", false}));

struct TrimCase {
    std::string before;
    std::string button;  // after the install button's rule
    std::string enter;   // after the Enter key's rule
};

class TrailingBackslash : public testing::TestWithParam<TrimCase> {};

TEST_P(TrailingBackslash, EachRouteKeepsOrDropsItByItsRule)
{
    std::string button = GetParam().before, enter = GetParam().before;
    TrimTrailingBackslashForButton(button);
    TrimTrailingBackslashForEnter(enter);
    EXPECT_EQ(button, GetParam().button);
    EXPECT_EQ(enter, GetParam().enter);
}

INSTANTIATE_TEST_SUITE_P(
    Dirs, TrailingBackslash,
    testing::Values(TrimCase{"D:\\", "D:", "D:\\"},                      // a drive root keeps it on Enter only
                    TrimCase{"\\", "", "\\"},                            // alone
                    TrimCase{"C:\\a\\", "C:\\a", "C:\\a"},                // five bytes
                    TrimCase{"ab\\c\\", "ab\\c", "ab\\c"},
                    TrimCase{"abc\\", "abc", "abc\\"},                   // four bytes
                    TrimCase{"C:\\Games", "C:\\Games", "C:\\Games"},      // none
                    TrimCase{"", "", ""},
                    // the backslash is the second byte of 0x81 0x5C: both routes keep it
                    TrimCase{"C:\\\x81\\", "C:\\\x81\\", "C:\\\x81\\"},
                    // a real separator after a double-byte character: the button keeps it
                    TrimCase{"C:\\\xD6\xD0\\", "C:\\\xD6\xD0\\", "C:\\\xD6\xD0"}));

TEST(PickedInstallDir, AppendsTheSubfolderAndRefusesWhatWouldNotFit)
{
    EXPECT_EQ(PickedInstallDir("D:\\Games", "zelkor_qmbt"), std::optional<std::string>("D:\\Games\\zelkor_qmbt"));
    EXPECT_EQ(PickedInstallDir("C:\\", "zelkor_qmbt"), std::optional<std::string>("C:\\zelkor_qmbt"));
    EXPECT_EQ(PickedInstallDir("C:\\", ""), std::optional<std::string>("C:\\zelkor"));
    const std::string folder = "C:\\" + std::string(244, 'f');  // 247 bytes, + "\zelkor_qmbt" = 259
    ASSERT_TRUE(PickedInstallDir(folder, "zelkor_qmbt"));
    EXPECT_EQ(PickedInstallDir(folder, "zelkor_qmbt")->size(), 259u);
    EXPECT_FALSE(PickedInstallDir(folder + "f", "zelkor_qmbt"));
}

TEST(EditionVersionText, TheVersionAfterTheChannel)
{
    const struct {
        const char* line;
        const wchar_t* shown;
    } rows[] = {
        {"48162037_2016/3.10330.24030", L"\u7248\u672c 3.10330.24030"},
        {"c/5.2.7.1", L"\u7248\u672c 5.2.7.1"},
        {"c/1/2", L"\u7248\u672c 1/2"},  // only the first '/' ends the channel
        {"48162037_2016/", L""},
        {"3.10330.24030", L""},
        {"", L""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(pages::EditionVersionText(row.line), row.shown) << row.line;
}

TEST(StartsWithDriveAndBackslash, AsksForLetterColonBackslash)
{
    EXPECT_TRUE(StartsWithDriveAndBackslash("C:\\a"));
    EXPECT_TRUE(StartsWithDriveAndBackslash("C:\\"));
    EXPECT_FALSE(StartsWithDriveAndBackslash("C:"));
    EXPECT_FALSE(StartsWithDriveAndBackslash("C:/a"));
    EXPECT_FALSE(StartsWithDriveAndBackslash("\\\\server\\share"));
}

TEST(ListenerSet, KeepsDistinctHandlesInAscendingUnsignedOrder)
{
    ListenerSet set;
    for (uint32_t w : {0x300u, 0x100u, 0x80000000u, 0x100u, 0x200u})
        set.Insert(w);
    EXPECT_EQ(set.Windows(), (std::vector<uint32_t>{0x100, 0x200, 0x300, 0x80000000u}));
    set.Remove(0x999);  // never registered
    set.Remove(0x200);
    set.Remove(0x200);
    EXPECT_EQ(set.Windows(), (std::vector<uint32_t>{0x100, 0x300, 0x80000000u}));
}

struct PositionCase {
    int left;
    int top;
    uint32_t packed;
};

class ReturnPosition : public testing::TestWithParam<PositionCase> {};

TEST_P(ReturnPosition, PacksSignedSixteenBitEdges)
{
    const PositionCase& c = GetParam();
    EXPECT_EQ(static_cast<uint32_t>(PackReturnPosition(c.left, c.top)), c.packed);
    POINT back = UnpackReturnPosition(PackReturnPosition(c.left, c.top));
    EXPECT_EQ(back.x, c.left);
    EXPECT_EQ(back.y, c.top);
}

INSTANTIATE_TEST_SUITE_P(Edges, ReturnPosition,
                         testing::Values(PositionCase{365, 312, 0x016D0138}, PositionCase{0, 0, 0},
                                         PositionCase{100, -20, 0x0064FFEC}, PositionCase{-300, 40, 0xFED40028},
                                         PositionCase{-1, -1, 0xFFFFFFFF}, PositionCase{-32768, 32767, 0x80007FFF}));

// Runs the pace with the install done from step doneAt on, until the finish.
struct PaceRun {
    std::vector<int> steps;     // k after each step
    std::vector<int> percents;  // what was shown and broadcast, in order
    std::vector<int> edges;     // bar edge after each step
    std::vector<int> heads;     // head frame after each step
    int finishStep = 0;
    int finishK = 0;
};

PaceRun RunPace(int doneAt, int maxSteps = 2000)
{
    PaceRun run;
    ProgressPace pace;
    for (int step = 1; step <= maxSteps; ++step) {
        ProgressTick tick = AdvanceProgress(pace, step >= doneAt);
        run.steps.push_back(pace.step);
        run.edges.push_back(pace.barEdge);
        run.heads.push_back(pace.headFrame);
        if (tick.percent >= 0)
            run.percents.push_back(tick.percent);
        if (tick.finished) {
            run.finishStep = step;
            run.finishK = pace.step;
            break;
        }
    }
    return run;
}

TEST(ProgressPace, StepCountGrowsByAboutOnePerStep)
{
    PaceRun run = RunPace(0);
    for (size_t i = 0; i < run.steps.size(); ++i)
        EXPECT_LE(std::abs(run.steps[i] - static_cast<int>(i + 1)), 1) << "step " << i + 1;
}

TEST(ProgressPace, HoldsAt94UntilTheInstallIsDoneWithTheHeadStillMoving)
{
    PaceRun run = RunPace(1000000, 600);
    EXPECT_EQ(run.finishStep, 0);
    EXPECT_EQ(run.percents.back(), 94);
    EXPECT_EQ(*std::max_element(run.steps.begin(), run.steps.end()), 284);
    EXPECT_LT(run.percents.size(), 290u);  // nothing shown while held
    // Held: the head frame changes at every step.
    for (size_t i = 500; i < 510; ++i)
        EXPECT_NE(run.heads[i], run.heads[i - 1]) << i;
}

TEST(ProgressPace, ShowsEachPercentThreeTimesRisingToOneHundred)
{
    PaceRun run = RunPace(0);
    ASSERT_FALSE(run.percents.empty());
    EXPECT_EQ(run.percents.front(), 0);
    EXPECT_EQ(run.percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(run.percents.begin(), run.percents.end()));
    // Three steps per percent; floating-point rounding repeats or skips a step count now and then.
    int irregular = 0;
    for (int p = 0; p < 100; ++p) {
        auto n = std::count(run.percents.begin(), run.percents.end(), p);
        EXPECT_TRUE(n >= 2 && n <= 4) << p << ": " << n;
        irregular += n != 3;
    }
    EXPECT_LE(irregular, 6);
}

TEST(ProgressPace, BarEdgeMovesEveryTwelveStepsByNineteenOrTwentyPixels)
{
    PaceRun run = RunPace(0);
    std::vector<int> intervals, jumps;
    int previous = kBarStartX, lastMove = 0;
    for (size_t i = 0; i < run.edges.size(); ++i) {
        if (run.edges[i] == previous)
            continue;
        if (lastMove) {
            intervals.push_back(static_cast<int>(i + 1) - lastMove);
            jumps.push_back(run.edges[i] - previous);
        }
        previous = run.edges[i];
        lastMove = static_cast<int>(i + 1);
    }
    EXPECT_GT(previous, kBarFullX);
    ASSERT_GE(intervals.size(), 20u);
    // A repeated or skipped step count shifts one move by a step or so.
    int regular = 0;
    for (size_t i = 0; i < intervals.size(); ++i) {
        EXPECT_TRUE(intervals[i] >= 8 && intervals[i] <= 13) << i << ": " << intervals[i];
        EXPECT_TRUE(jumps[i] >= 13 && jumps[i] <= 21) << i << ": " << jumps[i];
        regular += intervals[i] == 12 && (jumps[i] == 19 || jumps[i] == 20);
    }
    EXPECT_GE(regular * 10, static_cast<int>(intervals.size()) * 8);
}

struct FinishCase {
    int doneAt;  // first step that sees the install done
    int finishStep;
    int finishK;
};

class ProgressFinish : public testing::TestWithParam<FinishCase> {};

TEST_P(ProgressFinish, ComesAtK300Or304Or308ByHoldLength)
{
    PaceRun run = RunPace(GetParam().doneAt);
    EXPECT_EQ(run.finishStep, GetParam().finishStep);
    EXPECT_EQ(run.finishK, GetParam().finishK);
}

INSTANTIATE_TEST_SUITE_P(Holds, ProgressFinish,
                         testing::Values(FinishCase{0, 304, 304},    // no hold
                                         FinishCase{284, 304, 304},  // done as the hold would start
                                         FinishCase{285, 301, 300}, FinishCase{286, 310, 308},
                                         FinishCase{287, 307, 304}, FinishCase{400, 424, 308}));

// What the bar shows at the first step that shows a percentage, and at the
// finish: the fill runs from the start of the track (x 31) to the edge, the
// 20-pixel head starts there; the finish fills the track to its end (x 520,
// under the right end) and draws no head.
struct BarCase {
    int percent;  // -1: the finish
    int edge;
    int fillWidth;
    int headLeft;  // -1: no head
};

class BarAtPercent : public testing::TestWithParam<BarCase> {};

TEST_P(BarAtPercent, FillsUpToTheHeadAndTheWholeTrackAtTheFinish)
{
    const BarCase c = GetParam();
    ProgressPace pace;
    bool reached = false;
    for (int step = 1; step <= 400 && !reached; ++step) {
        ProgressTick tick = AdvanceProgress(pace, true);
        reached = c.percent < 0 ? tick.finished : tick.percent == c.percent;
    }
    ASSERT_TRUE(reached);
    EXPECT_EQ(pace.barEdge, c.edge);
    const BarPieces pieces = BarPiecesAt(pace.barEdge);
    EXPECT_EQ(pieces.fillLeft, 31);
    EXPECT_EQ(pieces.fillWidth, c.fillWidth);
    EXPECT_EQ(pieces.headLeft, c.headLeft);
}

INSTANTIATE_TEST_SUITE_P(Percentages, BarAtPercent,
                         testing::Values(BarCase{0, 31, 0, 31},      // nothing filled, the head at the start
                                         BarCase{10, 75, 44, 75}, BarCase{50, 269, 238, 269},
                                         BarCase{94, 479, 448, 479}, BarCase{100, 498, 467, 498},
                                         BarCase{-1, 517, 489, -1}));  // the finish: x 31 to 519

TEST(BarPieces, TheHeadShowsWhileItFitsOnTheTrack)
{
    const struct {
        int edge;
        int fillWidth;
        int headLeft;
    } table[] = {
        {31, 0, 31},
        {32, 1, 32},
        {500, 469, 500},  // the head's last column is the track's last, 519
        {501, 489, -1},   // it would pass the end: the whole track, no head
        {511, 489, -1},
    };
    for (const auto& row : table) {
        const BarPieces pieces = BarPiecesAt(row.edge);
        EXPECT_EQ(pieces.fillWidth, row.fillWidth) << row.edge;
        EXPECT_EQ(pieces.headLeft, row.headLeft) << row.edge;
        if (pieces.headLeft >= 0) {
            EXPECT_EQ(pieces.fillLeft + pieces.fillWidth, pieces.headLeft) << "the fill ends where the head starts";
        }
    }
}

// The Enter route names a character its own check knows in its own text,
// after the parents are made; a stream, or a character only the shared
// check knows, is refused before anything is made.
TEST(LeftToThePagesCharacterCheck, OnlyCharactersThePageNamesItself)
{
    using R = InstallDirRefusal;
    const struct {
        R refusal;
        std::string dir;
        bool left;
    } rows[] = {
        {R::ForbiddenChar, "C:\\a\\b|c", true},
        {R::ForbiddenChar, "C:\\a\\b<c", true},
        {R::ForbiddenChar, "C:\\a\\b\tc", false},  // a control character: the page's check does not name it
        {R::Stream, "C:\\Windows:x", false},
        {R::Stream, "C:\\Windows::$INDEX_ALLOCATION\\x", false},
        {R::SystemFolder, "C:\\Windows|", false},
        {R::None, "C:\\a\\b", false},  // the control: nothing to leave
    };
    for (const auto& row : rows)
        EXPECT_EQ(LeftToThePagesCharacterCheck(row.refusal, row.dir), row.left) << row.dir;
}

struct RefusalTextCase {
    InstallDirRefusal refusal;
    const wchar_t* text;  // null: nothing refused
};

// A folder that exists but must not be used says so; what the pages refused
// before the shared check keeps the page's own text.
TEST(DirectoryRefusalText, SaysTheFolderCannotBeUsedOnlyWhereThatIsTrue)
{
    const wchar_t* const missing = L"the page's own text";
    const RefusalTextCase cases[] = {
        {InstallDirRefusal::None, nullptr},
        {InstallDirRefusal::DriveRoot, pages::kFolderRefused},
        {InstallDirRefusal::Share, pages::kFolderRefused},
        {InstallDirRefusal::SystemFolder, pages::kFolderRefused},
        {InstallDirRefusal::DotComponent, pages::kFolderRefused},
        {InstallDirRefusal::NoRoomForEntries, pages::kFolderRefused},
        {InstallDirRefusal::Quote, missing},
        {InstallDirRefusal::TooLong, missing},
        {InstallDirRefusal::Empty, missing},
        {InstallDirRefusal::VanishedComponent, missing},
        {InstallDirRefusal::NotAbsolute, missing},
        // Names Windows cannot make a folder of: the page's text, as before the rules.
        {InstallDirRefusal::Switch, missing},
        {InstallDirRefusal::DeviceForm, missing},
        {InstallDirRefusal::ForbiddenChar, missing},
        {InstallDirRefusal::Stream, missing},
        {InstallDirRefusal::ReservedName, missing},
    };
    auto text = [](const wchar_t* t) { return t ? std::wstring(t) : std::wstring(L"(none)"); };
    for (const RefusalTextCase& c : cases)
        EXPECT_EQ(text(DirectoryRefusalText(c.refusal, missing)), text(c.text)) << InstallDirRefusalName(c.refusal);
    EXPECT_EQ(std::wstring(pages::kFolderRefused),
              L"\u8be5\u6587\u4ef6\u5939\u4e0d\u80fd\u4f5c\u4e3a\u5b89\u88c5\u8def\u5f84\n"
              L"\u8bf7\u9009\u62e9\u5176\u4ed6\u5b89\u88c5\u8def\u5f84");  // 该文件夹不能作为安装路径\n请选择其他安装路径
}

// The start report's sender for the tests: counts, and takes a moment as the tool does.
LONG g_reportsSent = 0;
void CountingSend(const char*)
{
    Sleep(50);
    InterlockedIncrement(&g_reportsSent);
}

// The threads of this process.
size_t ThreadCount()
{
    ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    size_t count = 0;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    return count;
}

// A report leaves on a thread that Meet starts before it returns. Once the
// process is back to the threads it had before, every send that was started
// has returned, and none can come later: what was not sent by then never is.
bool EverySendHasReturned(size_t threadsBefore)
{
    return testing_support::WaitUntil([threadsBefore] { return ThreadCount() <= threadsBefore; }, 10000);
}

TEST(StartReport, LeavesOnceWhenEveryConditionIsMetAndIsAwaitedUntilItHasGone)
{
    constexpr unsigned kGate = 1u << 1;  // a further condition, as a check run beside the page would add
    g_reportsSent = 0;
    const size_t threadsBefore = ThreadCount();
    pages::StartReport report(pages::kPageAppeared | kGate, CountingSend, "start");
    report.Meet(pages::kPageAppeared);
    report.Meet(pages::kPageAppeared);
    ASSERT_TRUE(EverySendHasReturned(threadsBefore));
    EXPECT_FALSE(report.Await(0)) << "the gate is not met yet";
    EXPECT_EQ(g_reportsSent, 0);

    report.Meet(kGate);
    EXPECT_TRUE(report.Await(5000));
    EXPECT_EQ(g_reportsSent, 1) << "awaited until the sender returned, not only until it began";
    report.Meet(pages::kPageAppeared | kGate);
    EXPECT_TRUE(report.Await(0));
    ASSERT_TRUE(EverySendHasReturned(threadsBefore));
    EXPECT_EQ(g_reportsSent, 1) << "sent once";
}

// A damaged installer withdraws the report: what waits for it goes on at
// once, and meeting every condition afterwards sends nothing. The control, not
// withdrawn, is sent: the wait for the senders sees a send that would come.
TEST(StartReport, AWithdrawnReportNeverLeavesAndIsNotWaitedFor)
{
    for (bool withdrawn : {false, true}) {
        SCOPED_TRACE(withdrawn ? "withdrawn" : "the control: not withdrawn");
        g_reportsSent = 0;
        const size_t threadsBefore = ThreadCount();
        pages::StartReport report(pages::kStartReportNeeds, CountingSend, "start");
        report.Meet(pages::kPageAppeared);
        EXPECT_FALSE(report.Await(0)) << "not sent and not withdrawn yet";
        if (withdrawn) {
            report.Withdraw();
            EXPECT_TRUE(report.Await(0));
        }
        report.Meet(pages::kStartReportNeeds);
        ASSERT_TRUE(EverySendHasReturned(threadsBefore));
        EXPECT_EQ(g_reportsSent, withdrawn ? 0 : 1);
    }
}

// A report tool slow to start: the start report is still on its way when a
// later report is asked for. The later one leaves only after it; the control
// sends it without the wait and shows the fixture lets it overtake. The slow
// sender holds on until a later report has gone (at most 300 ms), so that one
// overtakes it whenever it is let, however the threads are scheduled.
std::vector<std::string> g_reportOrder;
CRITICAL_SECTION g_reportOrderLock;
HANDLE g_laterReportSent = CreateEventW(nullptr, TRUE, FALSE, nullptr);

void RecordReport(const char* argument)
{
    EnterCriticalSection(&g_reportOrderLock);
    g_reportOrder.push_back(argument);
    LeaveCriticalSection(&g_reportOrderLock);
}

void SlowSend(const char* argument)
{
    WaitForSingleObject(g_laterReportSent, 300);
    RecordReport(argument);
}

void QuickSend(const char* argument)
{
    RecordReport(argument);
    SetEvent(g_laterReportSent);
}

TEST(StartReport, ALaterReportLeavesAfterTheStartReportStillOnItsWay)
{
    InitializeCriticalSection(&g_reportOrderLock);
    const struct {
        const char* what;
        bool waits;
        std::vector<std::string> order;
    } rows[] = {
        {"sent after the start report", true, {"start", "cancel"}},
        {"control: sent without the wait", false, {"cancel", "start"}},
    };
    for (const auto& row : rows) {
        g_reportOrder.clear();
        ResetEvent(g_laterReportSent);
        pages::StartReport report(pages::kStartReportNeeds, SlowSend, "start");
        report.Meet(pages::kStartReportNeeds);
        if (row.waits)
            pages::SendAfterStartReport(report, QuickSend, "cancel", 5000);
        else
            QuickSend("cancel");
        EXPECT_TRUE(report.Await(5000)) << "its sender touches nothing of it after this";
        EnterCriticalSection(&g_reportOrderLock);
        EXPECT_EQ(g_reportOrder, row.order) << row.what;
        LeaveCriticalSection(&g_reportOrderLock);
    }
    // A start report that never leaves holds a later one back for the bound only.
    g_reportOrder.clear();
    pages::StartReport never(pages::kStartReportNeeds, SlowSend, "start");
    const DWORD before = GetTickCount();
    pages::SendAfterStartReport(never, QuickSend, "cancel", 200);
    EXPECT_GE(GetTickCount() - before, 150u);
    EXPECT_EQ(g_reportOrder, std::vector<std::string>{"cancel"});
}

DWORD g_mainThreadId = 0;

void SayWhichThreadEnded()
{
    std::fprintf(stderr, GetCurrentThreadId() == g_mainThreadId ? "ended on the main thread\n" : "ended on another thread\n");
}

// Stands in for the main page: woken, it ends the run when asked to.
LRESULT CALLBACK MainPageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NULL)
        pages::EndWizardIfAsked();
    return DefWindowProcW(window, message, wParam, lParam);
}

// The main thread runs its page's messages; another thread (the custom
// page's) ends the wizard. Process-exit handlers tear down what every thread
// shares: they run on the main thread, with the exit code of every wizard end.
[[noreturn]] void EndFromAnotherThreadWhileTheMainThreadRuns()
{
    g_mainThreadId = GetCurrentThreadId();
    WNDCLASSW cls = {};
    cls.lpfnWndProc = MainPageProcedure;
    cls.lpszClassName = L"ZkMainPageStandIn";
    RegisterClassW(&cls);
    HWND page = CreateWindowExW(0, cls.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    pages::SetWizardMainThread(page);
    std::atexit(SayWhichThreadEnded);
    HANDLE other = CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { pages::EndWizardProcess(); }, nullptr, 0, nullptr);
    CloseHandle(other);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    std::fprintf(stderr, "the main thread's loop ended\n");
    std::_Exit(3);
}

TEST(WizardExitDeathTest, AnEndAskedForOnAnotherThreadHappensOnTheMainThread)
{
    // The start report of this test program never leaves: the end waits its bound first.
    EXPECT_EXIT(EndFromAnotherThreadWhileTheMainThreadRuns(), testing::ExitedWithCode(0), "ended on the main thread");
}

}  // namespace
