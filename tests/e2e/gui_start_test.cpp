// Starting the installer without switches while another GUI instance runs.
// (The wizard itself is driven on the test display: wizard_gui_test.cpp.)
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/files.h"
#include "support/installer_run.h"
#include "support/standin_records.h"

namespace {

using namespace testing_support;

const wchar_t kAlreadyRunning[] = L"Zelkor\u5b89\u88c5\u7a0b\u5e8f\u5df2\u7ecf\u5728\u8fd0\u884c\n\u53ea\u80fd\u8fd0\u884c\u4e00\u4e2a";

// Adding the result of the comparison counts one for a command line that holds the text and zero
// for one that doesn't.
size_t StartReports(const StandInLog& log)
{
    size_t n = 0;
    for (const StandInRecord& r : log.Records())
        n += r.commandLine.find(L"48162037_2016/3.10330.24030/2 startinstall") != std::wstring::npos;
    return n;
}

// Passed by address through the LPARAM of both callbacks. A null found means no match yet, so it
// must start out null.
struct WindowSearch {
    DWORD processId;
    const wchar_t* text;
    HWND found;
};

// The whole text must be equal, line break included. FALSE ends the enumeration at the first
// match.
BOOL CALLBACK MatchChildText(HWND child, LPARAM param)
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    wchar_t text[256] = L"";
    GetWindowTextW(child, text, 256);
    if (std::wstring(text) != search->text)
        return TRUE;
    search->found = child;
    return FALSE;
}

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId)
        return TRUE;
    // The result comes back through search->found, which holds the child at this point.
    EnumChildWindows(window, MatchChildText, param);
    if (!search->found)
        return TRUE;
    // The child is replaced by its top-level window, since that is what the caller sends WM_CLOSE
    // to.
    search->found = window;
    return FALSE;
}

// The top-level window of the process that shows the text, waiting up to 20 s for it.
HWND WaitForWindowShowing(DWORD processId, const wchar_t* text)
{
    for (int i = 0; i < 200; ++i) {
        WindowSearch search{processId, text, nullptr};
        EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(100);
    }
    return nullptr;
}

class GuiStart : public testing::Test {
protected:
    std::wstring scratch_ = FreshDirectory(L"gui");
    // Declared after scratch_, because members are initialised in order and the log's path is
    // built from it.
    StandInLog standIns_{scratch_ + L"\\standins.log"};
    void TearDown() override { RemoveTree(scratch_); }
};

TEST_F(GuiStart, ASecondInstanceSaysSoAndEndsWithoutAReport)
{
    // This process stands in for a first instance: it holds the mutex.
    HANDLE first = CreateMutexW(nullptr, FALSE, L"OnlyOneSYL");
    ASSERT_NE(first, nullptr);

    std::wstring installer = InstallerPath();
    // CreateProcessW may write to its command line, so it gets a modifiable string of its own.
    std::wstring line = L"\"" + installer + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION second = {};
    ASSERT_TRUE(CreateProcessW(installer.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &second));
    HWND message = WaitForWindowShowing(second.dwProcessId, kAlreadyRunning);
    EXPECT_NE(message, nullptr) << "the second instance shows why it ends";
    if (message)
        PostMessageW(message, WM_CLOSE, 0, 0);

    EXPECT_EQ(WaitForSingleObject(second.hProcess, 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(second.hProcess, &code);
    // Still running after the 20 s wait: it is ended here so it can't outlive the test. code keeps
    // STILL_ACTIVE (259), so the check for 2 fails as well.
    if (code == STILL_ACTIVE)
        TerminateProcess(second.hProcess, 1);
    EXPECT_EQ(code, 2u);
    EXPECT_EQ(StartReports(standIns_), 0u);
    CloseHandle(second.hThread);
    CloseHandle(second.hProcess);
    // Held until the second instance has ended; closing the last handle removes the named mutex.
    CloseHandle(first);
}

}  // namespace
