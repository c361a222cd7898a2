#pragma once
// Dialogs from templates in the module's resources, modal or modeless, whose
// messages go through the derived class's message table. Messages the table
// does not handle get the system's default dialog processing.
#include <windows.h>

#include "base/scoped_window.h"
#include "winfx/message_map.h"

namespace winfx {

class Dialog : public MessageMap {
public:
    explicit Dialog(WORD templateId) : templateId_(templateId) {}
    // A modeless dialog still open when its object goes is destroyed with it.
    ~Dialog() override = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog modally; the value given to EndDialog, or -1 when the
    // dialog could not be created. initParam arrives as WM_INITDIALOG's lParam.
    INT_PTR DoModal(HWND owner, LPARAM initParam = 0);
    // Creates the dialog modeless; null when it could not be created.
    HWND Create(HWND parent, LPARAM initParam = 0);
    bool EndDialog(INT_PTR result);

    HWND Handle() const { return window_.get(); }

protected:
    // After the window's last message (WM_NCDESTROY); the object is detached.
    virtual void OnFinalMessage(HWND) {}

private:
    static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WORD templateId_;
    WindowOwner window_;  // released at the window's last message
};

// How a dialog procedure hands back a handled message's answer: most
// messages through DWLP_MSGRESULT with TRUE returned, a few (WM_INITDIALOG,
// the WM_CTLCOLOR family, ...) as the procedure's own return value.
bool ReturnsResultDirectly(UINT message);

}  // namespace winfx
