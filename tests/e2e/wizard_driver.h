#pragma once
// Driving the real installer's wizard from outside, as another program
// would: its window markers, window names and control ids, click
// notifications posted to its pages, and a window that listens to its
// progress messages.
#include <windows.h>

#include <string>
#include <vector>
#include "product/product_names.h"

namespace wizard_driver {

constexpr UINT kListen = 11224;
constexpr UINT kProgress = 11226;
constexpr wchar_t kMainMarker[] = ZK_MAIN_WINDOW_MARKER_W;
constexpr wchar_t kMessageMarker[] = ZK_MESSAGE_DIALOG_MARKER_W;
// The main page's custom-install button; the custom page's path box and install button.
constexpr int kCustomInstallButton = 2003;
constexpr int kPathBox = 2006;
constexpr int kCustomPageInstall = 2008;
// A whole install under Wine, with the machine's other work.
constexpr DWORD kInstallTimeoutMs = 180000;
// The stand-in client, copied beside the test program by the test's runner
// (the sealed prefix's C:\zksealed\, named as the product names it).
constexpr wchar_t kStandInClient[] = L"C:\\zksealed\\" ZK_CLIENT_FILE_W;

// Messages of more than one test program, as the user reads them.
const std::wstring kNoSpaceMain = L"\u78c1\u76d8\u7a7a\u95f4\u4e0d\u591f\n\u8bf7\u9009\u62e9\u5176\u5b83\u5b89\u88c5\u8def\u5f84\n"
                                  L"\u786e\u4fdd\u78c1\u76d8\u670920M\u7684\u7a7a\u95f4";
const std::wstring kFolderExists = L"\u6587\u4ef6\u5939\u5df2\u7ecf\u5b58\u5728\n\u662f\u5426\u8986\u76d6\u539f\u6709\u5185\u5bb9";
const std::wstring kFolderRefused = L"\u8be5\u6587\u4ef6\u5939\u4e0d\u80fd\u4f5c\u4e3a\u5b89\u88c5\u8def\u5f84\n"
                                    L"\u8bf7\u9009\u62e9\u5176\u4ed6\u5b89\u88c5\u8def\u5f84";
const std::wstring kAlreadyRunning = L"Zelkor\u5b89\u88c5\u7a0b\u5e8f\u5df2\u7ecf\u5728\u8fd0\u884c\n\u53ea\u80fd\u8fd0\u884c\u4e00\u4e2a";
const std::wstring kDirMissingMain = L"\u5b89\u88c5\u8def\u5f84\u4e0d\u5b58\u5728\n\u8bf7\u8bbe\u7f6e\u5b89\u88c5\u8def\u5f84";

// The installer started without switches (the one under test, or the one
// given); ended by force when still running at the end.
class Wizard {
public:
    Wizard();
    explicit Wizard(const std::wstring& installer);
    ~Wizard();
    Wizard(const Wizard&) = delete;
    Wizard& operator=(const Wizard&) = delete;

    bool Started() const { return process_.hProcess != nullptr; }
    DWORD Id() const { return process_.dwProcessId; }
    // The exit code once it has ended within the time (messages of this thread
    // dispatched meanwhile); -1 when it is still running.
    long WaitForExit(DWORD timeoutMs);
    bool Running() const;

private:
    PROCESS_INFORMATION process_ = {};
};

// Windows of the process, waiting up to the timeout (messages of this thread dispatched meanwhile).
HWND WaitForMarked(DWORD processId, const wchar_t* marker, DWORD timeoutMs = 20000);
// The visible top-level window of the process with a child of that id.
HWND WaitForWindowWithChild(DWORD processId, int childId, DWORD timeoutMs = 20000);
// The visible top-level window of the process with a child of that window name.
HWND WaitForWindowWithChildNamed(DWORD processId, const wchar_t* childName, DWORD timeoutMs = 20000);
// The visible topmost top-level window of the process (the finish notice).
HWND WaitForTopmost(DWORD processId, DWORD timeoutMs = 20000);
// Nothing of the kind shows up within the time.
bool StaysAbsent(DWORD processId, const wchar_t* marker, DWORD forMs);

// The text of the message dialog's label.
std::wstring MessageText(HWND dialog);
// The text of a child window.
std::wstring ChildText(HWND window, int childId);
void SetChildText(HWND window, int childId, const std::wstring& text);

// A skinned control's click notification.
void Click(HWND page, int controlId);
// Answers the open message dialog (1 continue, 2 quit) after checking its text;
// returns the text it showed, empty when none showed.
std::wstring AnswerMessage(DWORD processId, int button, DWORD timeoutMs = 20000);

// Waits until the window is destroyed; false when it still exists after the time.
bool WaitGone(HWND window, DWORD timeoutMs = 5000);
// Waits until the window's layered alpha is 255 (its fade-in is complete).
bool WaitOpaque(HWND window, DWORD timeoutMs = 10000);
BYTE LayeredAlpha(HWND window);

// The id of the first process of that file name (exactly) the system lists; 0 when none runs.
DWORD FirstProcessNamed(const wchar_t* fileName);

// Dispatches this thread's messages for the time.
void Pump(DWORD ms);

// A hidden window of this process that collects WM_INSTALL_PROGRESS values.
class ProgressListener {
public:
    ProgressListener();
    ~ProgressListener();
    HWND Window() const { return window_; }
    const std::vector<int>& Values() const { return values_; }

private:
    static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);
    HWND window_ = nullptr;
    std::vector<int> values_;
};

}  // namespace wizard_driver
