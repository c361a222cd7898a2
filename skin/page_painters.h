#pragma once
// The background painter a page derives from, with the composer of its
// background (pages/page_backgrounds.h). It answers
// WM_ERASEBKGND from its own message table: the page background is copied,
// then the page may draw over it (a page that wants to declares its own
// PaintOverBackground(HDC)), and the background counts as erased.
//
//   class FirstMainDlg : public winfx::Dialog,
//                        public skin::BackgroundPainter<FirstMainDlg, ComposeFirstPageBackground> { ... };
//   // in FirstMainDlg::ProcessWindowMessage:
//   return winfx::RouteMessage(*this, kMessages, ...) || ProcessBackgroundMessage(window, message, ...);
#include <windows.h>

#include "skin/page_background.h"
#include "winfx/message_map.h"

namespace skin {

template <class Page, PageComposer Compose>
class BackgroundPainter {
public:
    bool ProcessBackgroundMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        static const winfx::MessageHandler<BackgroundPainter> kMessages[] = {
            {WM_ERASEBKGND, &BackgroundPainter::OnEraseBackground},
        };
        return winfx::RouteMessage(*this, kMessages, message, wParam, lParam, result);
    }

    // Nothing by default; a page hides it with its own.
    void PaintOverBackground(HDC) {}

protected:
    BackgroundPainter() : background_(Compose) {}

private:
    LRESULT OnEraseBackground(UINT, WPARAM wParam, LPARAM, bool&)
    {
        HDC dc = reinterpret_cast<HDC>(wParam);
        background_.Paint(dc);
        static_cast<Page*>(this)->PaintOverBackground(dc);
        return 1;
    }

    PageBackground background_;
};

}  // namespace skin
