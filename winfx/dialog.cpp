#include "winfx/dialog.h"

#include "winfx/app_module.h"

namespace winfx {

namespace {

// The dialog whose window is being created on this thread: the first message
// of the new window attaches the window to it.
thread_local Dialog* t_creating = nullptr;

}  // namespace

bool ReturnsResultDirectly(UINT message)
{
    switch (message) {
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

INT_PTR Dialog::DoModal(HWND owner, LPARAM initParam)
{
    t_creating = this;
    INT_PTR result = DialogBoxParamW(Module().ResourceInstance(), MAKEINTRESOURCEW(templateId_), owner,
                                     DialogProcedure, initParam);
    // Needed when creation fails before any message arrives; otherwise the pointer would stay set
    // and the next unattached window on this thread would take it.
    t_creating = nullptr;
    return result;
}

HWND Dialog::Create(HWND parent, LPARAM initParam)
{
    t_creating = this;
    HWND created = CreateDialogParamW(Module().ResourceInstance(), MAKEINTRESOURCEW(templateId_), parent,
                                      DialogProcedure, initParam);
    t_creating = nullptr;
    return created;
}

bool Dialog::EndDialog(INT_PTR result)
{
    return window_ && ::EndDialog(window_.get(), result);
}

INT_PTR CALLBACK Dialog::DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!self) {
        self = t_creating;
        if (!self)
            return FALSE;
        t_creating = nullptr;
        self->window_.reset(window);
        SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    }

    LRESULT result = 0;
    bool handled = self->ProcessWindowMessage(window, message, wParam, lParam, result);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        self->window_.release();  // the system destroys it
        self->OnFinalMessage(window);  // may delete the object: not touched below
    }
    if (!handled)
        return FALSE;
    if (ReturnsResultDirectly(message))
        return static_cast<INT_PTR>(result);
    SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace winfx
