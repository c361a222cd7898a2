// A library planted beside the installer under the name of a system DLL, as
// an attacker would leave it in a downloads folder. Tests copy it under such
// names; if it is ever loaded, it records "planted <its file name>".
#include <windows.h>

#include <string>

#include "standin_log.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t path[MAX_PATH];
        DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
        std::wstring file(path, n < MAX_PATH ? n : 0);
        RecordStandInEvent((L"planted " + file.substr(file.find_last_of(L"\\/") + 1)).c_str());
    }
    return TRUE;
}
