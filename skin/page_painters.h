#pragma once
// The background painters the three pages derive from. Each answers
// WM_ERASEBKGND from its own message table: the page background is copied,
// then the page may draw over it (a page that wants to declares its own
// PaintOverBackground(HDC)), and the background counts as erased.
//
//   class FirstMainDlg : public winfx::Dialog, public skin::CFirstBkgnd<FirstMainDlg> { ... };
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

template <class Page>
using CFirstBkgnd = BackgroundPainter<Page, ComposeFirstPageBackground>;
template <class Page>
using CSecondBkgnd = BackgroundPainter<Page, ComposeSecondPageBackground>;
template <class Page>
using CThirdBkgnd = BackgroundPainter<Page, ComposeThirdPageBackground>;

}  // namespace skin
