#pragma once
// The finish notice: fades in to 60 % opacity, waits, fades out, starts the
// client when the edition asks for it and ends the process.
#include <windows.h>

#include "skin/dialog_background.h"
#include "winfx/dialog.h"

namespace pages {

class CFinishDlg : public winfx::Dialog {
public:
    CFinishDlg();

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnShowWindow(UINT, WPARAM, LPARAM, bool&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, bool&);

    skin::DialogBackground background_;
    int pageFade_ = 0;
};

}  // namespace pages
