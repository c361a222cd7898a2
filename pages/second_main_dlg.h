#pragma once
// The custom-install page, modal on a thread of its own: the directory
// (typed or picked), shortcuts and start at log-on. Two routes start the
// install, the install button and the Enter key, each with its own order of
// checks and texts; the back button returns to the main page.
#include <windows.h>

#include <memory>
#include <string>

#include "pages/control_table.h"
#include "pages/page_backgrounds.h"
#include "skin/skin_text.h"
#include "winfx/dialog.h"

namespace pages {

constexpr UINT kPathBoxId = 2006;
constexpr INT_PTR kReturnedToMainPage = 2011;

// The custom page's controls, in the order they are made.
std::span<const ControlSpec> CustomPageControls();

class SecondMainDlg : public winfx::Dialog, public CSecondBkgnd<SecondMainDlg> {
public:
    explicit SecondMainDlg(HWND mainPage);

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    void Minimise();
    void QuitConfirmation();
    void BrowseForFolder();
    void InstallByButton();
    void InstallByEnter();
    void ReturnToMainPage();

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnShowWindow(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnCommand(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnColourEdit(UINT, WPARAM, LPARAM, bool&);

    // What both routes do first: the running-client guard, the box read into
    // InstallDir with the route's backslash rule, the existing-folder
    // question; false when the attempt stops there.
    bool BeginAttempt(void (*trimTrailingBackslash)(std::string&), std::wstring& typed, std::string& dir);
    // The box text and its code page 936 form, stored as InstallDir; false
    // (a message shown, InstallDir and the box as they were) when too long.
    bool ReadPathBox(std::wstring& typed, std::string& dir);
    // The existing-folder question; false when answered "quit".
    bool OverwriteAccepted(const std::wstring& typed);
    // The message for a directory that is refused or cannot be created; null when it can be used.
    const wchar_t* DirectoryRefused(const std::wstring& typed, const std::string& dir);
    bool Checked(const wchar_t* windowName) const;
    void Accept();
    void ShowInstallDirInBox();

    HWND mainPage_;
    HWND pathBox_ = nullptr;
    ControlSet controls_;
    std::unique_ptr<skin::SkinFont> pathFont_;
    int pageFade_ = 0;
};

}  // namespace pages
