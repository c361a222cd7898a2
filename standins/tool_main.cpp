// A command-line tool of the product (usage reporter, repair tool, icon
// animation, uninstallers) and the installer's embedded report tool: it
// records its start and exits at once.
#include <windows.h>

#include "standin_log.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    RecordStandInEvent(L"start");
    return 0;
}
