#include "resource_module.h"

#include <cstdlib>

namespace testing_support {

ResourceModule::~ResourceModule()
{
    // Unloaded first, because a file that is still mapped cannot be deleted.
    if (module_)
        FreeLibrary(module_);
    if (!path_.empty())
        DeleteFileW(path_.c_str());
}

void ResourceModule::Add(const wchar_t* type, WORD id, std::string bytes)
{
    // A numbered type (RT_ICON and the like) is kept as "#n", as FindResource reads one.
    entries_.push_back({IS_INTRESOURCE(type) ? L"#" + std::to_wstring(LOWORD(type)) : type, id, std::move(bytes)});
}

HMODULE ResourceModule::Build()
{
    wchar_t self[MAX_PATH];
    wchar_t folder[MAX_PATH];
    wchar_t copy[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, self, MAX_PATH) || !GetTempPathW(MAX_PATH, folder) ||
        !GetTempFileNameW(folder, L"zkr", 0, copy) || !CopyFileW(self, copy, FALSE))
        return nullptr;
    path_ = copy;
    HANDLE update = BeginUpdateResourceW(copy, FALSE);
    if (!update)
        return nullptr;
    for (Entry& entry : entries_) {
        const wchar_t* type = entry.type[0] == L'#' ? MAKEINTRESOURCEW(_wtoi(entry.type.c_str() + 1)) : entry.type.c_str();
        UpdateResourceW(update, type, MAKEINTRESOURCEW(entry.id), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                        entry.bytes.data(), static_cast<DWORD>(entry.bytes.size()));
    }
    if (!EndUpdateResourceW(update, FALSE))
        return nullptr;
    module_ = LoadLibraryExW(copy, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module_;
}

}  // namespace testing_support
