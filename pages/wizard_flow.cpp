/*
 * Runs the main page on the calling thread. The message loop is registered with the module before
 * the page is created and removed only after the page object is gone.
 */
#include "pages/wizard_flow.h"

#include "pages/first_main_dlg.h"
#include "pages/wizard_exit.h"
#include "winfx/app_module.h"
#include "winfx/message_loop.h"

namespace pages {

int RunWizard(int showCommand)
{
    winfx::MessageLoop loop;
    winfx::Module().AddMessageLoop(&loop);
    int exitCode = 0;
    {
        SetWizardMainThread(nullptr);  // the page may end the run while it is created
        FirstMainDlg mainPage;
        HWND window = mainPage.Create(nullptr);
        if (window) {
            SetWizardMainThread(window);
            // Set before the window is shown, so whoever finds it visible finds the marker too.
            SetPropW(window, kMainWindowMarker, window);
            ShowWindow(window, showCommand);
            exitCode = loop.Run();
        }
    }
    winfx::Module().RemoveMessageLoop();
    return exitCode;
}

}  // namespace pages
