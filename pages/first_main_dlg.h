#pragma once
// The main page: the process's main window, modeless on the main thread. It
// shows where the product goes, takes the agreement, and starts a quick
// install (progress page on this thread) or the custom page (on a thread of
// its own). It stays alive, hidden, until the process ends.
#include <windows.h>

#include "manifest/install_manifest.h"
#include "pages/control_table.h"
#include "pages/display_path.h"
#include "pages/page_backgrounds.h"
#include "pages/wizard_flow.h"
#include "winfx/dialog.h"
#include "winfx/message_loop.h"

namespace pages {

// The main page's controls, in the order they are made.
std::span<const ControlSpec> MainPageControls();

class FirstMainDlg : public winfx::Dialog,
                     public CFirstBkgnd<FirstMainDlg>,
                     public winfx::MessageFilter,
                     public winfx::IdleHandler {
public:
    FirstMainDlg();

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnIdle() override { return false; }
    void PaintOverBackground(HDC dc);

    void QuickInstall();
    void Minimise();
    void QuitConfirmation();
    void CustomInstall();
    void OpenAgreement();

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnShowWindow(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonUp(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnNothing(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnWake(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnListen(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnUnlisten(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnResourceCheckEnded(UINT, WPARAM, LPARAM, bool&);

    bool ResourcesIntact();

    // Met once the page is visible or something else reached the user first.
    void Appeared();
    bool AgreementAccepted() const;
    void ComputeDisplayPath();
    void PlaceCustomInstallButton();

    ControlSet controls_;
    Slot savedInstallDir_ = {};
    DisplayPath displayPath_ = {};
    int pageFade_ = 0;
};

}  // namespace pages
