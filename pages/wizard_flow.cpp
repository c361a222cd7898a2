#include "pages/wizard_flow.h"

#include "pages/first_main_dlg.h"
#include "winfx/app_module.h"
#include "winfx/message_loop.h"

namespace pages {

int RunWizard(int showCommand, FirstAppearance onFirstAppearance)
{
    winfx::MessageLoop loop;
    winfx::Module().AddMessageLoop(&loop);
    int exitCode = 0;
    {
        FirstMainDlg mainPage(onFirstAppearance);
        HWND window = mainPage.Create(nullptr);
        if (window) {
            SetPropW(window, kMainWindowMarker, window);
            ShowWindow(window, showCommand);
            exitCode = loop.Run();
        }
    }
    winfx::Module().RemoveMessageLoop();
    return exitCode;
}

}  // namespace pages
