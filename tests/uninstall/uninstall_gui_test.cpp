// The uninstaller's windows as they show on the screen: the question and the
// finish notice in the installer's message-dialog look. It runs for a folder
// that holds only this edition's uninstall.dat, so "continue" takes away that
// file and the folder and nothing else; the screenshots land in
// build/x64/artifacts. A folder that holds no install is refused with a notice.
// Runs only in a sealed prefix (tests/support/run_in_fresh_prefix.sh
// --display): no Z: drive, from C:.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "engine/uninstall_data.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/process_start.h"
#include "support/screen.h"
#include "support/wait.h"
#include "system/running_client.h"

namespace {

using namespace testing_support;

constexpr wchar_t kMessageMarker[] = ZK_MESSAGE_DIALOG_MARKER_W;
constexpr uint32_t kTextGreen = Rgb(13, 150, 13);

HWND AwaitMessageDialog()
{
    HWND dialog = nullptr;
    WaitUntil([&dialog] { return (dialog = FindMarkedTopLevel(kMessageMarker)) != nullptr; }, 20000);
    return dialog;
}

// Pixels near the message's green inside the rectangle: the text was drawn.
int GreenPixels(const ScreenPixels& shot, const RECT& area)
{
    int count = 0;
    for (int y = area.top; y < area.bottom && y < shot.height; ++y)
        for (int x = area.left; x < area.right && x < shot.width; ++x) {
            uint32_t p = shot.At(x, y);
            int dr = static_cast<int>((p >> 16) & 255) - 13, dg = static_cast<int>((p >> 8) & 255) - 150,
                db = static_cast<int>(p & 255) - 13;
            count += dr * dr + dg * dg + db * db < 60 * 60;
        }
    return count;
}

HANDLE StartUninstaller(const std::wstring& dir)
{
    std::wstring program(MAX_PATH, L'\0');
    program.resize(GetEnvironmentVariableW(L"ZK_UNINSTALLER", &program[0], MAX_PATH));
    return StartProcess(program, L"\"" + program + L"\" \"" + dir + L"\"").process;
}

DWORD ExitCodeAfter(HANDLE process, DWORD waitMs)
{
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process, waitMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return code;
}

// The guard: a real uninstall runs here, never where Z: leads to the host.
class UninstallWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetDriveTypeW(L"Z:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR)) << "Z: exists: not a sealed prefix";
        wchar_t program[MAX_PATH] = L"";
        ASSERT_GT(GetEnvironmentVariableW(L"ZK_UNINSTALLER", program, MAX_PATH), 0u);
        ASSERT_EQ(program[0], L'C') << "the uninstaller runs from C:";
    }
};

// A folder that is no install: one notice says so, and the run ends with 1.
TEST_F(UninstallWindows, FolderThatIsNoInstallIsRefusedWithANotice)
{
    const std::wstring dir = L"C:\\zktest\\uninstall-gui-no-install";
    WriteFileBytes(dir + L"\\notes.txt", "the user's");
    HANDLE started = StartUninstaller(dir);
    ASSERT_NE(started, nullptr);
    HWND notice = AwaitMessageDialog();
    ASSERT_NE(notice, nullptr);
    PostMessageW(notice, WM_LBUTTONUP, 0, 1);  // "continue", its one button
    EXPECT_EQ(ExitCodeAfter(started, 30000), 1u);
    EXPECT_EQ(ReadFileOrEmpty(dir + L"\\notes.txt"), "the user's");
}

TEST_F(UninstallWindows, QuestionAndFinishNoticeInTheMessageDialogLook)
{
    const std::wstring dir = L"C:\\zktest\\uninstall-gui-data-only";
    for (bool accept : {false, true}) {
        WriteFileBytes(dir + L"\\uninstall.dat",
                       UninstallRecord(g_manifest.ShortcutName, g_manifest.DisplayName, nullptr, 0));
        HANDLE started = StartUninstaller(dir);
        ASSERT_NE(started, nullptr);

        HWND question = AwaitMessageDialog();
        ASSERT_NE(question, nullptr);
        PumpMessages(500);
        ScreenPixels shot = CaptureClient(question);
        EXPECT_EQ(shot.width, 300);
        EXPECT_EQ(shot.height, 150);
        EXPECT_GT(GreenPixels(shot, {30, 25, 270, 90}), 60);  // two lines of question
        if (!accept) {
            EXPECT_FALSE(SaveArtifact(shot, L"uninstall_question.png").empty());
            PostMessageW(question, WM_LBUTTONUP, 0, 2);  // "quit"
        } else {
            PostMessageW(question, WM_LBUTTONUP, 0, 1);  // "continue"
            EXPECT_TRUE(WaitUntil([question] { return !IsWindow(question); }, 5000));
            HWND notice = AwaitMessageDialog();
            ASSERT_NE(notice, nullptr);
            PumpMessages(500);
            ScreenPixels done = CaptureClient(notice);
            EXPECT_FALSE(SaveArtifact(done, L"uninstall_finish_notice.png").empty());
            EXPECT_GT(GreenPixels(done, {30, 25, 270, 90}), 30);
            PostMessageW(notice, WM_LBUTTONUP, 0, 1);
        }
        EXPECT_EQ(ExitCodeAfter(started, 30000), accept ? 0u : 1602u);
    }
    EXPECT_FALSE(DirectoryExists(dir));
}

}  // namespace
