#include "pages/running_client_guard.h"

#include <windows.h>

#include "base/scoped_handle.h"
#include "manifest/install_manifest.h"
#include "pages/page_messages.h"
#include "pages/progress_listeners.h"
#include "pages/start_report.h"
#include "product/product_names.h"
#include "skin/common_dlg.h"
#include "system/running_client.h"

namespace pages {

namespace {

// 安装程序检测到<ProductName>正在运行\n是否关闭程序继续安装？
constexpr wchar_t kClientRunning[] =
    L"\u5b89\u88c5\u7a0b\u5e8f\u68c0\u6d4b\u5230" ZK_PRODUCT_NAME_W L"\u6b63\u5728\u8fd0\u884c\n"
    L"\u662f\u5426\u5173\u95ed\u7a0b\u5e8f\u7ee7\u7eed\u5b89\u88c5\uff1f";
// PROCESS_ALL_ACCESS as it was before Windows Vista; older systems refuse the larger value of
// newer headers.
constexpr DWORD kFullAccessBeforeVista = 0x1F0FFF;

// Posted, never sent: the installer does not wait for the client.
void AskToClose(HWND window)
{
    PostMessageW(window, WM_CLOSE, 1, 0);
}

void TerminateFirstClientProcess()
{
    DWORD id = FindProcessByFileName(ZK_CLIENT_FILE_W);
    if (!id)
        return;
    ScopedHandle process(OpenProcess(kFullAccessBeforeVista, FALSE, id));
    if (process.valid())
        TerminateProcess(process.get(), 0);  // a client that cannot be ended meets the install as it is
}

}  // namespace

bool RunningClientGuardClosing(HWND client)
{
    if (!client)
        return false;
    if (skin::ShowMessage(kClientRunning, MB_YESNO) == IDYES) {
        AskToClose(client);
        // Optional: when no inner window is found, the main window alone is asked.
        if (HWND inner = FindMarkedPair(kClientMainMarker, kClientInnerMarker))
            AskToClose(inner);
        return false;
    }
    SendLaterReport(g_manifest.CancelInstallReport);
    BroadcastProgress(kProgressAbandoned);
    return true;
}

bool RunningClientGuardTerminating()
{
    // The window only decides whether to ask; the process to end is then looked up by its file
    // name.
    if (!FindMarkedTopLevel(kClientMainMarker))
        return false;
    if (skin::ShowMessage(kClientRunning, MB_YESNO) == IDYES) {
        TerminateFirstClientProcess();
        return false;
    }
    BroadcastProgress(kProgressAbandoned);
    return true;
}

}  // namespace pages
