#include "system/install_lock.h"

#include <windows.h>

#include "base/scoped_handle.h"
#include "product/product_names.h"

namespace {

constexpr const wchar_t* kNames[] = {ZK_INSTALLER_MUTEX_W, L"Global\\" ZK_INSTALLER_MUTEX_W};

}  // namespace

bool TakeInstallLock()
{
    for (const wchar_t* name : kNames) {
        ScopedHandle mutex(CreateMutexW(nullptr, FALSE, name));
        if (mutex.valid() && GetLastError() == ERROR_ALREADY_EXISTS)
            return false;  // those taken before stay held: the process ends soon
        mutex.release();   // held open until the process ends
    }
    return true;
}
