// The wizard of the real installer, driven from outside on the test display:
// through its window markers, window names and control ids, posted click
// notifications and a progress listener; the effects checked on the machine.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "edition_under_test.h"
#include "installed_system.h"
#include "page_pixels.h"
#include "pages/control_table.h"
#include "pages/first_main_dlg.h"
#include "pages/progress_pacing.h"
#include "pages/quit_dlg.h"
#include "pages/second_main_dlg.h"
#include "pages/third_main_dlg.h"
#include "product/product_names.h"
#include "skin/image_ids.h"
#include "skin/skin_text.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/pointer.h"
#include "support/process_start.h"
#include "support/screen.h"
#include "support/standin_records.h"
#include "support/wait.h"
#include "wizard_driver.h"

namespace {

using namespace testing_support;
using namespace wizard_driver;
using namespace page_pixels;


// The messages as the user reads them.
const std::wstring kDirMissingCustom = L"\u5b89\u88c5\u8def\u5f84\u4e0d\u5b58\u5728\n\u8bf7\u91cd\u65b0\u8bbe\u7f6e\u5b89\u88c5\u8def\u5f84";
const std::wstring kIllegalButton = L"\u5b89\u88c5\u8def\u5f84\u5b58\u5728\u975e\u6cd5\u5b57\u7b26\u4e32\n"
                                    L"\u8def\u5f84\u540d\u79f0\u4e2d\u4e0d\u80fd\u5305\u542b\u4ee5\u4e0b\u5b57\u7b26\n/ : * ? \" < > |";
const std::wstring kIllegalEnter = L"\u5b89\u88c5\u8def\u5f84\u5b58\u5728\u975e\u6cd5\u5b57\u7b26\u4e32\n"
                                   L"\u8def\u5f84\u540d\u79f0\u4e2d\u4e0d\u80fd\u5305\u542b\u4e00\u4e0b\u5b57\u7b26\n/ : * ? \" < > |";
const std::wstring kNoSpaceButton = L"\u78c1\u76d8\u7a7a\u95f4\u4e0d\u591f\n\u8bf7\u9009\u62e9\u5176\u5b83\u5b89\u88c5\u8def\u5f84\n"
                                    L"\u786e\u4fdd\u78c1\u76d8\u670942M\u7684\u7a7a\u95f4";
const std::wstring kNoSpaceEnter = L"\u78c1\u76d8\u7a7a\u95f4\u4e0d\u591f\n\u8bf7\u9009\u62e9\u5176\u5b83\u5b89\u88c5\u8def\u5f84\n"
                                   L"\u786e\u4fdd\u78c1\u76d8\u670922M\u7684\u7a7a\u95f4";
const std::wstring kClientRunning = L"\u5b89\u88c5\u7a0b\u5e8f\u68c0\u6d4b\u5230Zelkor\u6b63\u5728\u8fd0\u884c\n"
                                    L"\u662f\u5426\u5173\u95ed\u7a0b\u5e8f\u7ee7\u7eed\u5b89\u88c5\uff1f";
const std::wstring kAgreement = L"\u60a8\u672a\u9009\u62e9\u540c\u610f\u8bb8\u53ef\u534f\u8bae\n"
                                L"\u8bf7\u9009\u62e9\u540c\u610f\u540e\u624d\u80fd\u5b89\u88c5";

constexpr wchar_t kClientMarker[] = ZK_CLIENT_MAIN_MARKER_W;
// What the pages write on the dark band, as the screen shows it.
constexpr uint32_t kPathInk = 0xC8D2CD;

BOOL CALLBACK MatchProperty(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<std::pair<const wchar_t*, HWND>*>(param);
    if (GetPropW(window, search->first) != window)
        return TRUE;
    search->second = window;
    return FALSE;
}

// The Run value a log-on start would need.
bool RunValuePresent()
{
    std::vector<RegistryValueBytes> run = MachineValues(kRunKey);
    return std::any_of(run.begin(), run.end(), [](const RegistryValueBytes& value) { return value.name == L"zelkor"; });
}

// A top-level window of any process marked with the name.
HWND FindWindowWithProperty(const wchar_t* marker)
{
    std::pair<const wchar_t*, HWND> search{marker, nullptr};
    EnumWindows(MatchProperty, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

bool IsReport(const StandInRecord& r, const std::wstring& word)
{
    return r.program != ZK_CLIENT_FILE_W && r.commandLine.find(word) != std::wstring::npos;
}

size_t ReportsOf(const StandInLog& log, const std::wstring& word)
{
    std::vector<StandInRecord> records = log.Records();
    return std::count_if(records.begin(), records.end(), [&](const StandInRecord& r) { return IsReport(r, word); });
}

// The words of the reports, in the order the tool was started.
std::vector<std::wstring> ReportOrder(const StandInLog& log, const std::vector<std::wstring>& words)
{
    std::vector<std::wstring> order;
    for (const StandInRecord& r : log.Records())
        for (const std::wstring& word : words)
            if (IsReport(r, word))
                order.push_back(word);
    return order;
}

// Kept as an artefact; returned for pixel checks.
ScreenPixels Shoot(HWND window, const wchar_t* name)
{
    Pump(300);
    ScreenPixels shot = CaptureClient(window);
    EXPECT_FALSE(SaveArtifact(shot, name).empty()) << "ZK_ARTIFACTS not set";
    return shot;
}

// Where the page's table puts the control of that id (and window name, when given).
RECT TableRect(std::span<const pages::ControlSpec> rows, UINT id, const wchar_t* windowName = nullptr)
{
    for (const pages::ControlSpec& row : rows)
        if (row.id == id && (!windowName || lstrcmpW(row.windowName, windowName) == 0))
            return row.rect;
    ADD_FAILURE() << "no row of id " << id;
    return {};
}

RECT ControlRect(HWND page, int id)
{
    RECT rect = {};
    GetWindowRect(GetDlgItem(page, id), &rect);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The edges the bar takes while the number shown goes from `from` to `to`
// (the install not yet done: no finish).
std::vector<int> PaceEdges(int from, int to)
{
    std::vector<int> edges;
    ProgressPace pace;
    int shown = 0;
    for (int step = 0; step < 400; ++step) {
        if (shown >= from && shown <= to && std::find(edges.begin(), edges.end(), pace.barEdge) == edges.end())
            edges.push_back(pace.barEdge);
        const ProgressTick tick = AdvanceProgress(pace, false);
        if (tick.percent >= 0)
            shown = tick.percent;
    }
    return edges;
}

class WizardTest : public testing::Test {
protected:
    void SetUp() override
    {
        scratch_ = FreshDirectory(L"wizard");
        standIns_ = std::make_unique<StandInLog>(scratch_ + L"-standins.log");
        DeleteMachineTree(UninstallKey(kProductName));  // the default directory, not an earlier install's
        DeleteRunValue();
        MovePointerAway();
        // A client left running would be asked about by every later wizard.
        ASSERT_EQ(FindWindowWithProperty(kClientMarker), nullptr) << "a client still runs";
    }
    void TearDown() override
    {
        wizard_.reset();
        // A client the finish notice started ends by itself; the next wizard must not meet it.
        EXPECT_TRUE(WaitUntil([] { return !FirstProcessNamed(ZK_CLIENT_FILE_W); }, 30000)) << "a client still runs";
        standIns_.reset();
        RemoveTree(scratch_);
    }

    static void DeleteRunValue()
    {
        HKEY run;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, &run) == ERROR_SUCCESS) {
            RegDeleteValueW(run, L"zelkor");
            RegCloseKey(run);
        }
    }
    static void MovePointerAway() { MovePointer({1200, 1000}); }

    // Starts the wizard and waits for its main page to be opaque; the
    // listener, when given, is registered there.
    HWND OpenMainPage(const ProgressListener* listener = nullptr)
    {
        wizard_ = std::make_unique<Wizard>();
        if (!wizard_->Started())
            return nullptr;
        HWND main = WaitForMarked(wizard_->Id(), kMainMarker);
        if (main && !WaitOpaque(main))
            return nullptr;
        if (main && listener)
            PostMessageW(main, kListen, reinterpret_cast<WPARAM>(listener->Window()), 0);
        return main;
    }

    // Main page, then the custom page (the window with the path box).
    HWND OpenCustomPage(HWND main)
    {
        Click(main, 2003);
        HWND custom = WaitForWindowWithChild(wizard_->Id(), kPathBox);
        if (custom && !WaitOpaque(custom))
            return nullptr;
        return custom;
    }

    // Both pages, the custom one last; null when either did not open.
    HWND OpenMainAndCustomPages(HWND& main)
    {
        main = OpenMainPage();
        return main ? OpenCustomPage(main) : nullptr;
    }

    // The quit confirmation: a window with a "quit" button and no message label.
    HWND WaitForQuitDialog()
    {
        HWND dialog = WaitForWindowWithChildNamed(wizard_->Id(), L"quit");
        return dialog && !GetDlgItem(dialog, 1001) ? dialog : nullptr;
    }

    std::wstring scratch_;
    std::unique_ptr<StandInLog> standIns_;
    std::unique_ptr<Wizard> wizard_;
    // Clients the wizard starts end by themselves.
    ScopedEnvironment clientLifetime_{L"ZK_CLIENT_LIFETIME_MS", L"3000"};
};

TEST_F(WizardTest, QuickInstallRunsToTheEndWithEveryProgressValue)
{
    ProgressListener listener;
    HWND main = OpenMainPage(&listener);
    ASSERT_NE(main, nullptr);
    PostMessageW(main, kListen, reinterpret_cast<WPARAM>(listener.Window()), 0);  // twice: one entry
    {
        ScreenPixels shot = Shoot(main, L"wizard_main.png");
        ExpectButtonShowsFrame0(shot, skin::kMainInstallButton, TableRect(pages::MainPageControls(), 2000));
        ExpectButtonShowsFrame0(shot, skin::kCloseButton, TableRect(pages::MainPageControls(), 2002));
        const RECT custom = ControlRect(main, 2003);
        EXPECT_EQ(custom.top, 280);
        ExpectButtonShowsFrame0(shot, skin::kCustomInstallButton, custom);
        ExpectBackgroundAt(shot, 275, 395);
        ExpectBackgroundAt(shot, 5, 330);
        const RECT path = {100, 284, custom.left - 8, 300};
        const int pathInk = InkIn(shot, path, kPathInk, 40);
        EXPECT_GT(pathInk, 20);                                                  // the path
        EXPECT_GT(InkIn(shot, TableRect(pages::MainPageControls(), 2005), 0x5AA05A, 40), 10);  // the agreement link
        // The path reads on the band, measured on the screen: its ink reaches
        // 4.5:1 against the band beside it, row by row. Controls: the band
        // alone, right of the button, reaches it nowhere; the path's earlier
        // grey on the band's earlier colour did not reach it.
        EXPECT_GE(PixelsReaching(shot, path, custom.right + 3, 4.5), pathInk);
        EXPECT_EQ(PixelsReaching(shot, {custom.right + 1, 284, custom.right + 40, 300}, custom.right + 3, 4.5), 0);
        ASSERT_LT(ContrastRatio(0x7A7A7A, 0x16362C), 4.5);
    }

    Click(main, 2000);
    HWND progress = WaitForWindowWithChildNamed(wizard_->Id(), L"percentStatic");
    ASSERT_NE(progress, nullptr);
    // The bar at a few percentages: of every edge the pace takes, the screen
    // shows exactly one, and it is one the pace passes while the number went
    // from what the listener had before the shot to what it had after.
    for (int percent : {20, 40, 70}) {
        SCOPED_TRACE(percent);
        WaitUntil([&] { return !listener.Values().empty() && listener.Values().back() >= percent; }, 30000);
        ASSERT_FALSE(listener.Values().empty());
        const int before = listener.Values().back();
        ScreenPixels shot =
            Shoot(progress, percent == 40 ? L"wizard_progress.png"
                                          : (L"wizard_progress_" + std::to_wstring(percent) + L".png").c_str());
        Pump(50);
        const int after = listener.Values().back();
        std::vector<int> shown;
        for (int edge : PaceEdges(0, 100))
            if (BarShowsEdgeAt(shot, edge))
                shown.push_back(edge);
        ASSERT_EQ(shown.size(), 1u) << "before " << before << ", after " << after;
        const std::vector<int> possible = PaceEdges(before, after);
        EXPECT_NE(std::find(possible.begin(), possible.end(), shown.front()), possible.end())
            << shown.front() << " between " << before << " and " << after;
        if (percent == 40) {
            ExpectBlendAt(shot, skin::kProgressTrack, 25, 340, 400, 347, true);  // ahead of the bar
            ExpectBlendAt(shot, skin::kBarLeftEnd, 26, 341, 28, 347, false);
            EXPECT_GT(InkIn(shot, TableRect(pages::ProgressPageControls(), 0, L"percentStatic"), 0xC8E1C8, 40), 30);
        }
    }

    // The finish notice: the topmost window; never more than 60 % opaque.
    // Its shot is taken once it is fully faded in, while its alpha is
    // watched: on a slow machine (the PE32 guest) the notice was gone by the
    // time a shot taken first was saved.
    HWND notice = WaitForTopmost(wizard_->Id(), kInstallTimeoutMs);
    ASSERT_NE(notice, nullptr);
    BYTE highest = 0;
    bool shot = false;
    while (IsWindow(notice) && IsWindowVisible(notice)) {
        const BYTE alpha = LayeredAlpha(notice);
        highest = std::max(highest, alpha);
        if (!shot && alpha == 153) {
            Shoot(notice, L"wizard_finish.png");
            shot = true;
        }
        Pump(5);
    }
    EXPECT_EQ(highest, 153);
    EXPECT_TRUE(shot);
    EXPECT_EQ(wizard_->WaitForExit(kInstallTimeoutMs), 0);
    Pump(200);

    const std::vector<int>& v = listener.Values();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.front(), 0);
    EXPECT_EQ(v.back(), 100);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    // Three steps per percent (now and then two or four: the pace's rounding), none while held.
    int irregular = 0;
    for (int p = 0; p < 100; ++p) {
        auto n = std::count(v.begin(), v.end(), p);
        EXPECT_TRUE(n >= 2 && n <= 4) << p << ": " << n;
        irregular += n != 3;
    }
    EXPECT_LE(irregular, 6);

    // The start report waits for the page to appear, and still leads.
    EXPECT_EQ(ReportOrder(*standIns_, {L"startinstall", L"quickinstall"}),
              (std::vector<std::wstring>{L"startinstall", L"quickinstall"}));
    EXPECT_EQ(standIns_->AwaitRecordsOf(ZK_CLIENT_FILE_W, 1).size(), 1u) << "the client starts at the end";

    // What it left matches a silent install with shortcuts: the same files, the
    // same registry values but for the directory, no Run value.
    std::vector<RegistryValueBytes> quickValues = MachineValues(UninstallKey(kProductName));
    auto location = std::find_if(quickValues.begin(), quickValues.end(),
                                 [](const RegistryValueBytes& value) { return value.name == L"InstallLocation"; });
    ASSERT_NE(location, quickValues.end());
    const std::wstring quickDir(reinterpret_cast<const wchar_t*>(location->bytes.data()), location->bytes.size() / 2 - 1);
    const std::vector<std::wstring> quickFiles = ListDirectory(quickDir);
    EXPECT_GT(quickFiles.size(), 10u);
    EXPECT_FALSE(RunValuePresent());

    const std::wstring silentDir = scratch_ + L"\\silent";
    ASSERT_EQ(RunInstaller(L"/S x \"" + silentDir + L"\" 0 1", kInstallTimeoutMs), 2);
    EXPECT_EQ(ListDirectory(silentDir), quickFiles);
    std::vector<RegistryValueBytes> silentValues = MachineValues(UninstallKey(kProductName));
    ASSERT_EQ(silentValues.size(), quickValues.size());
    for (size_t i = 0; i < quickValues.size(); ++i) {
        std::wstring quick(reinterpret_cast<const wchar_t*>(quickValues[i].bytes.data()), quickValues[i].bytes.size() / 2);
        std::wstring silent(reinterpret_cast<const wchar_t*>(silentValues[i].bytes.data()), silentValues[i].bytes.size() / 2);
        for (size_t at; (at = quick.find(quickDir)) != std::wstring::npos;)
            quick.replace(at, quickDir.size(), silentDir);
        EXPECT_EQ(quickValues[i].name, silentValues[i].name);
        EXPECT_EQ(quick, silent) << silentValues[i].name.c_str();
    }
    DeleteMachineTree(UninstallKey(kProductName));
}

// Types into the path box and presses Enter there: the dialog manager turns
// the key into the page's IDOK.
void PressEnterIn(HWND page)
{
    HWND box = GetDlgItem(page, kPathBox);
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(box, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC01C0001));
}

struct RouteCase {
    const wchar_t* name;
    bool enter;                 // the Enter key, else the install button
    std::wstring below;         // below the scratch folder when it starts with a backslash, else the whole text
    std::wstring message;       // shown, and answered "continue"
    bool createsDirectories;    // the typed folder's parents exist afterwards
    bool exists = false;        // the existing-folder question comes first, answered "continue"
};

TEST_F(WizardTest, CustomPageRoutesRefuseWithTheirOwnTexts)
{
    HWND main = nullptr;
    HWND custom = OpenMainAndCustomPages(main);
    ASSERT_NE(custom, nullptr);
    {
        ScreenPixels shot = Shoot(custom, L"wizard_custom.png");
        ExpectBlendAt(shot, skin::kPathFrame, 110, 145, 112, 160, true);
        ExpectButtonShowsFrame0(shot, skin::kCustomPageInstall, TableRect(pages::CustomPageControls(), kCustomPageInstall));
        ExpectButtonShowsFrame0(shot, skin::kBrowseButton, TableRect(pages::CustomPageControls(), 2007));
        ExpectButtonShowsFrame0(shot, skin::kBackButton, TableRect(pages::CustomPageControls(), 2011));
        EXPECT_GT(InkIn(shot, TableRect(pages::CustomPageControls(), kPathBox), 0x293955, 60), 40);  // the path
        // The band carries the edition's chips and its version, light on the
        // band: on the bare band no pixel would reach 4.5:1.
        const RECT chips = {25, 288, 25 + 272, 288 + 28};
        for (POINT at : {POINT{35, 302}, POINT{60, 302}, POINT{150, 300}, POINT{250, 304}})
            ExpectBlendAt(shot, skin::kCustomBand, chips.left, chips.top, at.x, at.y, false);
        EXPECT_GT(PixelsReaching(shot, chips, 20, 4.5), 100);
        const RECT version = {400, 290, 545, 312};
        const int versionInk = InkIn(shot, version, kPathInk, 40);
        EXPECT_GT(versionInk, 30);
        EXPECT_GE(PixelsReaching(shot, version, 398, 4.5), versionInk);
    }

    const std::wstring base = scratch_ + L"\\routes";
    const RouteCase cases[] = {
        {L"bar, button", false, L"\\b1\\a|b", kIllegalButton, false},
        {L"bar, Enter", true, L"\\e1\\a|b", kIllegalEnter, true},  // Enter creates the folders first
        // ... but not for a stream, whose text may name a protected folder itself
        {L"stream, Enter", true, L"\\e4\\a::$INDEX_ALLOCATION", kDirMissingCustom, false},
        {L"protected parent, Enter", true, L"C:\\windows\\zkmade\\a|b", kFolderRefused, false, false},
        {L"star, button", false, L"\\b2\\a*b", kIllegalButton, false},
        // a double quote would end the quoting of the commands built from the directory:
        // the directory check refuses it before the Enter key creates anything
        {L"quote, Enter", true, L"\\e2\\a\"b", kDirMissingCustom, false},
        // a character code page 936 lacks becomes '?': the button refuses before creating anything ...
        {L"unrepresentable, button", false, L"\\b3\\x\u0e01y\\z", kIllegalButton, false},
        // ... the Enter key creates the typed folders first
        {L"unrepresentable, Enter", true, L"\\e3\\x\u0e01y\\z", kIllegalEnter, true},
        // a drive root: the button drops its backslash, so it is no path at all;
        // the Enter key keeps it, and the folder cannot be used
        {L"root, button", false, L"C:\\", kDirMissingCustom, false, true},
        {L"root, Enter", true, L"C:\\", kFolderRefused, false, true},
        {L"no drive, button", false, L"relative\\dir", kDirMissingCustom, false},
        {L"system folder, Enter", true, L"C:\\windows", kFolderRefused, false, true},
        {L"profile folder, button", false, L"C:\\users\\Public", kFolderRefused, false, true},
        // a file where a folder is expected: it cannot be created
        {L"a file's place, button", false, L"\\file\\sub", kDirMissingCustom, false},
    };
    ASSERT_TRUE(CreateDirectoryW(base.c_str(), nullptr));
    WriteFileBytes(base + L"\\file", "a file, not a folder");
    int shots = 0;
    int refusedShot = 0;
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool whole = c.below.front() != L'\\';
        const std::wstring typed = whole ? c.below : base + c.below;
        SetChildText(custom, kPathBox, typed);
        if (c.enter)
            PressEnterIn(custom);
        else
            Click(custom, 2008);
        if (c.exists) {
            EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kFolderExists);
        }
        HWND dialog = WaitForMarked(wizard_->Id(), kMessageMarker);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(MessageText(dialog), c.message);
        if (shots++ == 0) {
            ScreenPixels shot = Shoot(dialog, L"wizard_message_one_button.png");
            ExpectButtonShowsFrame0(shot, skin::kMessageOkButton, {114, 100, 186, 126});
            EXPECT_GT(InkIn(shot, {30, 25, 270, 90}, 0x0D960D, 60), 60);  // three lines
        }
        if (c.message == kFolderRefused && !refusedShot++) {
            ScreenPixels shot = Shoot(dialog, L"wizard_message_folder_refused.png");
            EXPECT_GT(InkIn(shot, {30, 25, 270, 60}, 0x0D960D, 60), 40);  // two lines
            EXPECT_EQ(InkIn(shot, {30, 72, 270, 90}, 0x0D960D, 60), 0) << "no third line";
        }
        Click(dialog, 1);
        WaitGone(dialog);
        if (!whole) {
            const std::wstring parent = typed.substr(0, typed.rfind(L'\\'));
            EXPECT_EQ(DirectoryExists(parent), c.createsDirectories) << parent;
        }
    }
    EXPECT_FALSE(DirectoryExists(L"C:\\windows\\zkmade")) << "nothing made below Windows";
    EXPECT_TRUE(IsWindowVisible(custom)) << "every refusal keeps the page";
    EXPECT_TRUE(wizard_->Running());
}

// X: is a 20 MiB drive: below the 22 MB every route asks for, each with its own text.
TEST_F(WizardTest, NotEnoughSpaceGivesEachRoutesText)
{
    SetMachineString(UninstallKey(kProductName), L"InstallLocation", L"X:\\zelkor_qmbt");  // an earlier install there
    HWND main = OpenMainPage();
    ASSERT_NE(main, nullptr);
    Click(main, 2000);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kNoSpaceMain);

    HWND custom = OpenCustomPage(main);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(ChildText(custom, kPathBox), L"X:\\zelkor_qmbt");
    Click(custom, 2008);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kNoSpaceButton);
    PressEnterIn(custom);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kNoSpaceEnter);
    EXPECT_TRUE(wizard_->Running());
}

TEST_F(WizardTest, ExistingFolderQuestionAnsweredBothWaysAndNoOptionsTicked)
{
    RemoveProductShortcuts();
    HWND main = nullptr;
    HWND custom = OpenMainAndCustomPages(main);
    ASSERT_NE(custom, nullptr);
    const std::wstring target = scratch_ + L"\\existing";
    ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
    SetChildText(custom, kPathBox, target);

    // "quit": the page stays, no further message.
    Click(custom, 2008);
    HWND question = WaitForMarked(wizard_->Id(), kMessageMarker);
    ASSERT_NE(question, nullptr);
    {
        ScreenPixels shot = Shoot(question, L"wizard_message_two_buttons.png");
        ExpectButtonShowsFrame0(shot, skin::kMessageYesButton, {70, 100, 142, 126});
        ExpectButtonShowsFrame0(shot, skin::kMessageNoButton, {160, 100, 232, 126});
    }
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 2), kFolderExists);
    EXPECT_TRUE(StaysAbsent(wizard_->Id(), kMessageMarker, 1500));
    EXPECT_TRUE(IsWindowVisible(custom));

    // Both boxes unticked, then "continue": the install runs without shortcuts and Run value.
    PostMessageW(GetDlgItem(custom, 2010), WM_LBUTTONUP, 0, 0);  // the boxes toggle on their own release
    PostMessageW(GetDlgItem(custom, 2009), WM_LBUTTONUP, 0, 0);
    Pump(300);
    Click(custom, 2008);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kFolderExists);
    EXPECT_EQ(wizard_->WaitForExit(kInstallTimeoutMs), 0);

    EXPECT_TRUE(FileExists(target + L"\\" ZK_CLIENT_FILE_W));
    EXPECT_TRUE(MachineKeyExists(UninstallKey(kProductName)));
    ProductShortcuts links = ProductShortcutPaths();
    EXPECT_FALSE(FileExists(links.Desktop()));
    EXPECT_FALSE(FileExists(links.QuickLaunch()));
    EXPECT_FALSE(RunValuePresent());
}

TEST_F(WizardTest, BackRestoresTheMainPagePathAtTheCustomPagesPlace)
{
    HWND main = nullptr;
    HWND custom = OpenMainAndCustomPages(main);
    ASSERT_NE(custom, nullptr);
    const std::wstring mainPath = ChildText(custom, kPathBox);
    ASSERT_FALSE(mainPath.empty());

    for (POINT place : {POINT{120, 90}, POINT{200, -40}}) {
        SetWindowPos(custom, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetChildText(custom, kPathBox, scratch_ + L"\\elsewhere");
        Click(custom, 2011);
        WaitGone(custom);
        EXPECT_FALSE(IsWindow(custom)) << "the custom page closes";
        ASSERT_TRUE(WaitOpaque(main));
        RECT rect = {};
        GetWindowRect(main, &rect);
        EXPECT_EQ(rect.left, place.x);
        EXPECT_EQ(rect.top, place.y);

        custom = OpenCustomPage(main);
        ASSERT_NE(custom, nullptr);
        EXPECT_EQ(ChildText(custom, kPathBox), mainPath) << "what was typed is forgotten";
    }
}

TEST_F(WizardTest, FolderPickerChoosesOrKeepsTheStoredPath)
{
    HWND main = nullptr;
    HWND custom = OpenMainAndCustomPages(main);
    ASSERT_NE(custom, nullptr);
    const std::wstring stored = ChildText(custom, kPathBox);

    auto pick = [&](WPARAM answer) {
        Click(custom, 2007);
        HWND picker = nullptr;
        auto shown = [&] {
            for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
                if (GetWindow(w, GW_OWNER) == custom && IsWindowVisible(w))
                    picker = w;
            return picker != nullptr;
        };
        if (!WaitUntil(shown, 10000))
            return false;
        Pump(300);
        PostMessageW(picker, WM_COMMAND, answer, 0);
        WaitGone(picker);
        Pump(200);
        return true;
    };

    // Cancelled after typing: the stored path comes back.
    SetChildText(custom, kPathBox, L"C:\\typed but not used");
    ASSERT_TRUE(pick(IDCANCEL));
    EXPECT_EQ(ChildText(custom, kPathBox), stored);

    // Chosen: the folder with the edition's subfolder.
    ASSERT_TRUE(pick(IDOK));
    std::wstring chosen = ChildText(custom, kPathBox);
    EXPECT_NE(chosen, stored);
    const std::wstring subfolder = std::wstring(L"\\") + edition_under_test::kInstallSubdirName;
    ASSERT_GT(chosen.size(), subfolder.size());
    EXPECT_EQ(chosen.substr(chosen.size() - subfolder.size()), subfolder) << chosen;
}

TEST_F(WizardTest, QuittingFromEitherPage)
{
    // Main page: close button, "continue" keeps it; WM_CLOSE, "quit" ends it.
    {
        ProgressListener listener;
        HWND main = OpenMainPage(&listener);
        ASSERT_NE(main, nullptr);
        Click(main, 2002);
        HWND quit = WaitForQuitDialog();
        ASSERT_NE(quit, nullptr);
        {
            ScreenPixels shot = Shoot(quit, L"wizard_quit.png");
            EXPECT_GT(InkIn(shot, {70, 40, 260, 60}, 0x0D960D, 60), 30);  // the question
            ExpectButtonShowsFrame0(shot, skin::kContinueButton, TableRect(pages::QuitDialogControls(), 1));
            ExpectButtonShowsFrame0(shot, skin::kQuitButton, TableRect(pages::QuitDialogControls(), 2));
        }
        Click(quit, 1);
        Pump(800);
        EXPECT_TRUE(IsWindowVisible(main));
        EXPECT_EQ(ReportsOf(*standIns_, L"cancelinstall"), 0u);

        PostMessageW(main, WM_CLOSE, 0, 0);
        quit = WaitForQuitDialog();
        ASSERT_NE(quit, nullptr);
        Click(quit, 2);
        EXPECT_EQ(wizard_->WaitForExit(20000), 0);
        Pump(200);
        EXPECT_EQ(ReportsOf(*standIns_, L"cancelinstall"), 1u);
        EXPECT_EQ(listener.Values(), std::vector<int>{-100});
    }
    // Custom page: WM_CLOSE, "continue", then the close button, "quit".
    {
        ProgressListener listener;
        HWND main = OpenMainPage(&listener);
        ASSERT_NE(main, nullptr);
        HWND custom = OpenCustomPage(main);
        ASSERT_NE(custom, nullptr);
        PostMessageW(custom, WM_CLOSE, 0, 0);
        HWND quit = WaitForQuitDialog();
        ASSERT_NE(quit, nullptr);
        Click(quit, 1);
        Pump(800);
        EXPECT_TRUE(IsWindowVisible(custom));
        Click(custom, 2002);
        quit = WaitForQuitDialog();
        ASSERT_NE(quit, nullptr);
        Click(quit, 2);
        EXPECT_EQ(wizard_->WaitForExit(20000), 0);
        Pump(200);
        EXPECT_EQ(ReportsOf(*standIns_, L"cancelinstall"), 2u);  // one from each run
        EXPECT_EQ(listener.Values(), std::vector<int>{-100});
    }
}

// Esc and Alt+F4 reach the window as the keyboard would send them; WM_CLOSE as another program would.
void PressCloseKeys(HWND window)
{
    PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(window, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0010001));
    PostMessageW(window, WM_SYSKEYDOWN, VK_F4, 0x203E0001);  // bit 29: Alt held
    PostMessageW(window, WM_SYSKEYUP, VK_F4, static_cast<LPARAM>(0xE03E0001));
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageW(window, WM_CLOSE, 0, 0);
    Pump(800);
}

TEST_F(WizardTest, CloseKeysDoNothingOnDialogsAndTheProgressPage)
{
    HWND main = OpenMainPage();
    ASSERT_NE(main, nullptr);

    PostMessageW(GetDlgItem(main, 2004), WM_LBUTTONUP, 0, 0);  // agreement unticked: the one-button message
    Pump(300);
    Click(main, 2000);
    HWND message = WaitForMarked(wizard_->Id(), kMessageMarker);
    ASSERT_NE(message, nullptr);
    PressCloseKeys(message);
    EXPECT_TRUE(IsWindow(message) && IsWindowVisible(message));
    Click(message, 1);
    PostMessageW(GetDlgItem(main, 2004), WM_LBUTTONUP, 0, 0);  // ticked again
    Pump(300);

    Click(main, 2002);
    HWND quit = WaitForQuitDialog();
    ASSERT_NE(quit, nullptr);
    PressCloseKeys(quit);
    EXPECT_TRUE(IsWindow(quit) && IsWindowVisible(quit));
    EXPECT_EQ(ReportsOf(*standIns_, L"cancelinstall"), 0u);
    Click(quit, 1);
    Pump(500);

    Click(main, 2000);
    HWND progress = WaitForWindowWithChildNamed(wizard_->Id(), L"percentStatic");
    ASSERT_NE(progress, nullptr);
    PressCloseKeys(progress);
    EXPECT_TRUE(IsWindow(progress));
    EXPECT_EQ(ReportsOf(*standIns_, L"cancelinstall"), 0u);
    EXPECT_EQ(wizard_->WaitForExit(kInstallTimeoutMs), 0) << "the install still runs to its end";
}

TEST_F(WizardTest, ASecondInstanceShowsItsMessageAndLeavesTheFirstAlone)
{
    HWND main = OpenMainPage();
    ASSERT_NE(main, nullptr);
    RECT before = {};
    GetWindowRect(main, &before);

    Wizard second;
    ASSERT_TRUE(second.Started());
    HWND message = WaitForMarked(second.Id(), kMessageMarker);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(MessageText(message), kAlreadyRunning);
    Click(message, 1);
    EXPECT_EQ(second.WaitForExit(20000), 2);

    RECT after = {};
    GetWindowRect(main, &after);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(LayeredAlpha(main), 255);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_TRUE(wizard_->Running());
    EXPECT_EQ(ReportsOf(*standIns_, L"startinstall"), 1u) << "the second instance sends none";
}

// The stand-in client, started from beside this program (not from an install).
class Client {
public:
    explicit Client(bool marked = true)
    {
        ScopedEnvironment untilAsked(L"ZK_CLIENT_LIFETIME_MS", L"600000");  // runs until it is closed or ended
        ScopedEnvironment markers(L"ZK_CLIENT_UNMARKED", marked ? L"" : L"1");
        const StartedProcess started =
            StartProcess(kStandInClient, L"\"" + std::wstring(kStandInClient) + L"\"");
        process_.hProcess = started.process;
        process_.dwProcessId = started.id;
    }
    ~Client()
    {
        if (!process_.hProcess)
            return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hProcess);
    }
    DWORD Id() const { return process_.dwProcessId; }
    // Its marked main window has shown up.
    bool Ready() { return process_.hProcess && WaitForMarked(process_.dwProcessId, kClientMarker) != nullptr; }
    // It has made its windows and waits for messages.
    bool Idle() { return process_.hProcess && WaitForInputIdle(process_.hProcess, 10000) == 0; }
    // Its exit code once it ended within the time; -1 while it runs.
    long WaitForEnd(DWORD timeoutMs)
    {
        if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return static_cast<long>(code);
    }

private:
    PROCESS_INFORMATION process_ = {};
};

std::vector<std::wstring> ClientEvents(const StandInLog& log)
{
    std::vector<std::wstring> events;
    for (const StandInRecord& r : log.RecordsOf(ZK_CLIENT_FILE_W))
        events.push_back(r.event);
    return events;
}

TEST_F(WizardTest, MainPageAsksAtStartAndAsksTheClientToClose)
{
    Client client;
    ASSERT_TRUE(client.Ready());
    wizard_ = std::make_unique<Wizard>();
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kClientRunning);
    EXPECT_EQ(client.WaitForEnd(10000), 0);
    Pump(300);
    EXPECT_EQ(ReportsOf(*standIns_, L"startinstall"), 1u) << "the question came before the page, the report with it";
    std::vector<std::wstring> events = ClientEvents(*standIns_);
    std::wstring all;
    for (const std::wstring& e : events)
        all += e + L" ";
    EXPECT_EQ(std::count(events.begin(), events.end(), L"close-main"), 1) << all.c_str();
    EXPECT_EQ(std::count(events.begin(), events.end(), L"close-inner"), 1);
    HWND main = WaitForMarked(wizard_->Id(), kMainMarker);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitOpaque(main));
}

TEST_F(WizardTest, DecliningAtQuickInstallSendsTheCancelReportAndEnds)
{
    ProgressListener listener;
    HWND main = OpenMainPage(&listener);
    ASSERT_NE(main, nullptr);
    Client client;  // started after the main page: asked again at the install
    ASSERT_TRUE(client.Ready());
    Click(main, 2000);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 2), kClientRunning);
    EXPECT_EQ(wizard_->WaitForExit(20000), 0);
    Pump(200);
    EXPECT_EQ(ReportsOf(*standIns_, L"cancelinstall"), 1u);
    EXPECT_EQ(listener.Values(), std::vector<int>{-100});
    EXPECT_EQ(client.WaitForEnd(0), -1) << "a declined question leaves the client running";
}

TEST_F(WizardTest, CustomPageEndsTheClientProcessOrOnlyBroadcastsWhenDeclined)
{
    ProgressListener listener;
    HWND main = OpenMainPage(&listener);
    ASSERT_NE(main, nullptr);
    HWND custom = OpenCustomPage(main);
    ASSERT_NE(custom, nullptr);
    SetChildText(custom, kPathBox, scratch_ + L"\\a|b");  // refused after the question: nothing installed

    {
        Client client;
        ASSERT_TRUE(client.Ready());
        Click(custom, 2008);
        EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kClientRunning);
        EXPECT_EQ(client.WaitForEnd(10000), 0) << "terminated with exit code 0";
        EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kIllegalButton);
        std::vector<std::wstring> events = ClientEvents(*standIns_);
        EXPECT_EQ(std::count(events.begin(), events.end(), L"close-main"), 0) << "ended, not asked";
    }
    Client client;
    ASSERT_TRUE(client.Ready());
    PressEnterIn(custom);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 2), kClientRunning);
    EXPECT_EQ(wizard_->WaitForExit(20000), 0);
    Pump(200);
    EXPECT_EQ(ReportsOf(*standIns_, L"cancelinstall"), 0u);
    EXPECT_EQ(listener.Values(), std::vector<int>{-100});
}

// A window of this process that carries the client's marker property.
class MarkerHolder {
public:
    MarkerHolder()
    {
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        other_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    }
    ~MarkerHolder()
    {
        RemovePropW(window_, kClientMarker);
        DestroyWindow(window_);
        DestroyWindow(other_);
    }
    void PointAt(bool itself) { SetPropW(window_, kClientMarker, itself ? window_ : other_); }

private:
    HWND window_;
    HWND other_;
};

TEST_F(WizardTest, AnUnmarkedClientIsNeverAskedNorEnded)
{
    Client client(false);
    ASSERT_TRUE(client.Idle());
    HWND main = nullptr;
    HWND custom = OpenMainAndCustomPages(main);
    ASSERT_NE(custom, nullptr) << "no question held the main page back";
    SetChildText(custom, kPathBox, scratch_ + L"\\a|b");  // refused after the guard: nothing installed
    Click(custom, 2008);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kIllegalButton) << "the first message is the refusal, no question";
    EXPECT_EQ(client.WaitForEnd(500), -1) << "the process named " ZK_CLIENT_FILE " still runs";
}

TEST_F(WizardTest, AMarkerWhoseValueIsAnotherHandleIsNeverAsked)
{
    MarkerHolder marker;
    marker.PointAt(false);
    HWND main = OpenMainPage();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(StaysAbsent(wizard_->Id(), kMessageMarker, 1000));

    // Control: the same window marked with its own handle is taken for a client.
    marker.PointAt(true);
    Click(main, 2000);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 2), kClientRunning);
    EXPECT_EQ(wizard_->WaitForExit(20000), 0);
}

// The pointer rests on the spot before it presses, as a hand would.
void RealClick(POINT at)
{
    MovePointer(at);
    Pump(400);
    ClickAt(at);
}

// The centre of a control, on the screen.
POINT CentreOf(HWND page, int id)
{
    RECT rect = {};
    GetWindowRect(GetDlgItem(page, id), &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST_F(WizardTest, CustomPageAndBackByRealMouseClicks)
{
    HWND main = OpenMainPage();
    ASSERT_NE(main, nullptr);
    RealClick(CentreOf(main, 2003));
    HWND custom = WaitForWindowWithChild(wizard_->Id(), kPathBox);
    ASSERT_NE(custom, nullptr);
    ASSERT_TRUE(WaitOpaque(custom));
    RealClick(CentreOf(custom, 2011));
    WaitGone(custom);
    EXPECT_FALSE(IsWindow(custom));
    EXPECT_TRUE(WaitOpaque(main));
    EXPECT_TRUE(IsWindowVisible(main));
}

// The start report and the later reports of one run, in the order their tools recorded them.
std::vector<std::wstring> RunReports(const StandInLog& log)
{
    return ReportOrder(log, {L"startinstall", L"cancelinstall", L"quickinstall"});
}

// The quickest ends a run can take: the quit question asked for the moment
// the main page exists and answered "quit" the moment it shows; and the same
// after a refused second instance (no start, so no report of its own), which
// gives the start report a second's head start. The start report goes out in
// the background; every time it is still there, and first. Twenty runs each.
TEST_F(WizardTest, TheQuickestExitsLeaveTheStartReportFirst)
{
    for (bool secondInstance : {false, true}) {
        for (int run = 0; run < 20; ++run) {
            SCOPED_TRACE(std::string(secondInstance ? "after a second instance, run " : "at once, run ") +
                         std::to_string(run));
            standIns_.reset();
            standIns_ = std::make_unique<StandInLog>(scratch_ + L"-quickest.log");
            wizard_ = std::make_unique<Wizard>();
            ASSERT_TRUE(wizard_->Started());
            HWND main = WaitForMarked(wizard_->Id(), kMainMarker);
            ASSERT_NE(main, nullptr);
            if (secondInstance) {
                Wizard second;
                ASSERT_TRUE(second.Started());
                EXPECT_EQ(AnswerMessage(second.Id(), 1), kAlreadyRunning);
                EXPECT_EQ(second.WaitForExit(20000), 2);
            }
            PostMessageW(main, WM_CLOSE, 0, 0);
            HWND quit = WaitForQuitDialog();
            ASSERT_NE(quit, nullptr);
            Click(quit, 2);
            EXPECT_EQ(wizard_->WaitForExit(20000), 0);
            EXPECT_EQ(RunReports(*standIns_), (std::vector<std::wstring>{L"startinstall", L"cancelinstall"}));
        }
    }
}

// A window of the process other than the message dialog: the main page while
// it is still being created (not yet marked), under the running-client question.
struct UnmarkedSearch {
    DWORD processId;
    HWND found;
};

// A callback of Windows' own convention (stdcall in the 32-bit build).
BOOL CALLBACK MatchUnmarked(HWND w, LPARAM param)
{
    auto* s = reinterpret_cast<UnmarkedSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    wchar_t cls[16] = L"";
    GetClassNameW(w, cls, 16);
    if (owner != s->processId || GetPropW(w, kMessageMarker) == w || lstrcmpW(cls, L"#32770") != 0)
        return TRUE;
    s->found = w;
    return FALSE;
}

HWND UnmarkedWindowOf(DWORD processId)
{
    UnmarkedSearch search{processId, nullptr};
    EnumWindows(MatchUnmarked, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(WizardTest, DecliningTheRunningClientAtStartEndsWithNothingInstalled)
{
    ProgressListener listener;
    Client client;
    ASSERT_TRUE(client.Ready());
    wizard_ = std::make_unique<Wizard>();
    ASSERT_TRUE(wizard_->Started());
    ASSERT_NE(WaitForMarked(wizard_->Id(), kMessageMarker), nullptr);
    HWND main = UnmarkedWindowOf(wizard_->Id());
    ASSERT_NE(main, nullptr);
    PostMessageW(main, kListen, reinterpret_cast<WPARAM>(listener.Window()), 0);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 2), kClientRunning);
    EXPECT_EQ(wizard_->WaitForExit(20000), 0);
    Pump(200);
    EXPECT_EQ(listener.Values(), std::vector<int>{-100});
    EXPECT_EQ(RunReports(*standIns_), (std::vector<std::wstring>{L"startinstall", L"cancelinstall"}));
    EXPECT_FALSE(MachineKeyExists(UninstallKey(kProductName))) << "nothing registered";
    EXPECT_TRUE(standIns_->RecordsOf(L"Tallyfen.exe").empty()) << "no install command ran";
    EXPECT_EQ(client.WaitForEnd(0), -1) << "a declined question leaves the client running";
}

// A file where the folder is expected (here an earlier install's place):
// quick install cannot make the path, says so and keeps the page.
TEST_F(WizardTest, QuickInstallWhereAFileIsInTheWaySaysThePathCannotBeMade)
{
    const std::wstring file = scratch_ + L"\\a file";
    WriteFileBytes(file, "not a folder");
    SetMachineString(UninstallKey(kProductName), L"InstallLocation", file + L"\\zelkor_qmbt");
    HWND main = OpenMainPage();
    ASSERT_NE(main, nullptr);
    Click(main, 2000);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kDirMissingMain);
    EXPECT_TRUE(StaysAbsent(wizard_->Id(), kMessageMarker, 500));
    EXPECT_EQ(LayeredAlpha(main), 255) << "the page stays";
    EXPECT_EQ(ReadFileOrEmpty(file), "not a folder");
    EXPECT_EQ(ReportsOf(*standIns_, L"quickinstall"), 0u);
    DeleteMachineTree(UninstallKey(kProductName));
}

TEST_F(WizardTest, AgreementUntickedStopsCustomInstallUntilTickedAgain)
{
    HWND main = OpenMainPage();
    ASSERT_NE(main, nullptr);
    PostMessageW(GetDlgItem(main, 2004), WM_LBUTTONUP, 0, 0);  // the box toggles on its own release
    Pump(300);
    Click(main, kCustomInstallButton);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kAgreement);
    EXPECT_EQ(WaitForWindowWithChild(wizard_->Id(), kPathBox, 800), nullptr) << "no custom page";
    EXPECT_EQ(LayeredAlpha(main), 255);

    PostMessageW(GetDlgItem(main, 2004), WM_LBUTTONUP, 0, 0);
    Pump(300);
    EXPECT_NE(OpenCustomPage(main), nullptr) << "ticked again, custom install opens its page";
}

// Two processes named zelkor.exe, one with the marked window: "continue" on
// the custom page ends the first the system lists, whichever has the window.
TEST_F(WizardTest, TheCustomPageEndsTheFirstOfSeveralClientProcesses)
{
    HWND main = nullptr;
    HWND custom = OpenMainAndCustomPages(main);
    ASSERT_NE(custom, nullptr);
    SetChildText(custom, kPathBox, scratch_ + L"\\a|b");  // refused after the question: nothing installed
    Client unmarked(false);
    ASSERT_TRUE(unmarked.Idle());
    Client marked;
    ASSERT_TRUE(marked.Ready());
    const DWORD first = FirstProcessNamed(ZK_CLIENT_FILE_W);
    ASSERT_TRUE(first == unmarked.Id() || first == marked.Id());
    Client& ended = first == unmarked.Id() ? unmarked : marked;
    Client& left = first == unmarked.Id() ? marked : unmarked;

    Click(custom, 2008);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kClientRunning);
    EXPECT_EQ(AnswerMessage(wizard_->Id(), 1), kIllegalButton);
    EXPECT_EQ(ended.WaitForEnd(10000), 0) << "the first listed is ended";
    EXPECT_EQ(left.WaitForEnd(500), -1) << "the other still runs";
}

BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD found, LONG_PTR param)
{
    reinterpret_cast<std::vector<WORD>*>(param)->push_back(found);
    return TRUE;
}

// A copy of the installer whose main page template asks for a window class
// nobody registered: the page cannot be created.
bool CopyWithUncreatableMainPage(const std::wstring& copy)
{
    if (!CopyFileW(InstallerPath().c_str(), copy.c_str(), FALSE))
        return false;
    std::vector<WORD> languages;
    if (HMODULE image = LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
        EnumResourceLanguagesW(image, RT_DIALOG, MAKEINTRESOURCEW(129), AddLanguage,
                               reinterpret_cast<LONG_PTR>(&languages));
        FreeLibrary(image);
    }
    // DLGTEMPLATE: style (2 words), extended style (2), no items, x, y, cx, cy,
    // no menu, the class by name, no title.
    std::vector<WORD> dialog = {LOWORD(WS_POPUP), HIWORD(WS_POPUP), 0, 0, 0, 0, 0, 100, 100, 0};
    for (const wchar_t* c = L"ZkNoSuchClass"; *c; ++c)
        dialog.push_back(*c);
    dialog.insert(dialog.end(), {0, 0});
    HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
    if (!update)
        return false;
    for (WORD language : languages)
        UpdateResourceW(update, RT_DIALOG, MAKEINTRESOURCEW(129), language, dialog.data(),
                        static_cast<DWORD>(dialog.size() * sizeof(WORD)));
    return !languages.empty() && EndUpdateResourceW(update, FALSE);
}

// The size of a dialog template of the image; 0 when it has none.
DWORD DialogTemplateSize(const std::wstring& image, WORD id)
{
    HMODULE module = LoadLibraryExW(image.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC found = module ? FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG) : nullptr;
    DWORD size = found ? SizeofResource(module, found) : 0;
    if (module)
        FreeLibrary(module);
    return size;
}

// The main page cannot be created: the run ends with the entry's exit code 2
// and no message (one would wait for an answer that never comes), having
// reported its start all the same.
TEST_F(WizardTest, AMainPageThatCannotBeCreatedEndsWithExitCode2AndNoMessage)
{
    const std::wstring copy = scratch_ + L"\\no-main-page.exe";
    ASSERT_TRUE(CopyWithUncreatableMainPage(copy));
    ASSERT_EQ(DialogTemplateSize(copy, 129), 2 * (10 + 13 + 2)) << "the template was replaced";
    ASSERT_EQ(DialogTemplateSize(copy, 132), DialogTemplateSize(InstallerPath(), 132)) << "the message dialog's is as it was";
    EXPECT_EQ(RunProcess(copy, L"\"" + copy + L"\"", 30000), 2);
    EXPECT_EQ(RunReports(*standIns_), std::vector<std::wstring>{L"startinstall"});
}

// The custom-install button sits 9 pixels right of the path's right edge; a
// path wider than 300 pixels is shortened, "\...\" in place of the folders
// before the last.
TEST_F(WizardTest, TheCustomInstallButtonFollowsTheShownPath)
{
    const std::wstring longDir = L"C:\\" + std::wstring(40, L'w') + L"\\second folder\\zelkor_qmbt";
    struct {
        const wchar_t* name;
        std::wstring location;  // an earlier install's, or empty: the default
        std::wstring shown;     // empty: the default as the custom page shows it
    } cases[] = {
        {L"the default", L"", L""},
        {L"a long path, shortened", longDir, L"C:\\...\\zelkor_qmbt"},
    };
    skin::SkinFont font(12);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font.Get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteMachineTree(UninstallKey(kProductName));
        if (!c.location.empty())
            SetMachineString(UninstallKey(kProductName), L"InstallLocation", c.location);
        HWND main = OpenMainPage();
        ASSERT_NE(main, nullptr);
        std::wstring shown = c.shown;
        if (shown.empty()) {
            HWND custom = OpenCustomPage(main);
            ASSERT_NE(custom, nullptr);
            shown = ChildText(custom, kPathBox);
        }
        SIZE size = {};
        GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        ASSERT_LE(size.cx, 300);
        const RECT button = ControlRect(main, 2003);
        EXPECT_EQ(button.left, 244 + size.cx / 2) << "cx " << size.cx;
        EXPECT_EQ(button.top, 280);
        EXPECT_EQ(button.right - button.left, 73);
        if (!c.shown.empty()) {
            // The text drawn is the shortened one: its ink ends where that text ends.
            ScreenPixels shot = Shoot(main, L"wizard_main_long_path.png");
            EXPECT_GT(InkIn(shot, {button.left - 20, 284, button.left - 9, 300}, kPathInk, 40), 3);
            EXPECT_EQ(InkIn(shot, {button.left - 8, 284, button.left, 300}, kPathInk, 40), 0);
            EXPECT_EQ(InkIn(shot, {20, 284, 234 - size.cx / 2 - 2, 300}, kPathInk, 40), 0);
        }
        wizard_.reset();
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteMachineTree(UninstallKey(kProductName));
}

}  // namespace
