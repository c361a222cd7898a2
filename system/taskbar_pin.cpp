#include "system/taskbar_pin.h"

#include <lm.h>
#include <shellapi.h>

#include "base/system_library.h"

namespace {

constexpr DWORD kFirstVersionWithoutPinVerb = 10;

using NetWkstaGetInfoFn = NET_API_STATUS(WINAPI*)(LMSTR, DWORD, LPBYTE*);
using NetApiBufferFreeFn = NET_API_STATUS(WINAPI*)(LPVOID);

}  // namespace

bool ShouldRunPinVerb(bool versionKnown, DWORD majorVersion)
{
    return !versionKnown || majorVersion < kFirstVersionWithoutPinVerb;
}

bool QueryWindowsMajorVersion(DWORD& majorVersion)
{
    // netapi32 is not one of the loader's known DLLs: loaded from the system directory only.
    auto getInfo = SystemFunction<NetWkstaGetInfoFn>(L"netapi32.dll", "NetWkstaGetInfo");
    auto freeBuffer = SystemFunction<NetApiBufferFreeFn>(L"netapi32.dll", "NetApiBufferFree");
    if (!getInfo || !freeBuffer)
        return false;
    LPBYTE buffer = nullptr;
    if (getInfo(nullptr, 100, &buffer) != NERR_Success || !buffer)
        return false;
    majorVersion = reinterpret_cast<const WKSTA_INFO_100*>(buffer)->wki100_ver_major;
    freeBuffer(buffer);
    return true;
}

void RunShellVerb(const wchar_t* verb, const std::wstring& file)
{
    // A verb the shell does not offer (older and newer Windows) fails here; ignored.
    ShellExecuteW(nullptr, verb, file.c_str(), nullptr, nullptr, SW_HIDE);
}
