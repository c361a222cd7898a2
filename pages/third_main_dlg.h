#pragma once
// The progress page: starts the install worker, shows a time-paced
// percentage that holds at 94 until the worker is done, broadcasts every
// value, then fades out into the finish notice. No buttons, no way to close.
#include <windows.h>

#include "pages/control_table.h"
#include "pages/page_backgrounds.h"
#include "pages/progress_pacing.h"
#include "skin/skin_surface.h"
#include "winfx/dialog.h"

namespace pages {

// The progress page's controls, in the order they are made.
std::span<const ControlSpec> ProgressPageControls();

class ThirdMainDlg : public winfx::Dialog, public CThirdBkgnd<ThirdMainDlg> {
public:
    ThirdMainDlg();

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnShowWindow(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnButtonDown(UINT, WPARAM, LPARAM, bool&);

    void ProgressStep();
    void EndInstall();
    void ShowPercent(int percent);
    void PaintBar();

    ControlSet controls_;
    skin::SkinSurface heads_[3];
    skin::SkinSurface fill_;
    ProgressPace pace_;
    int pageFade_ = 0;
};

}  // namespace pages
