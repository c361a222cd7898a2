#include "system/shortcut_maker.h"

#include <shlobj.h>

#include "base/com.h"

std::wstring ShortcutWorkingDirectory(const std::wstring& target)
{
    size_t slash = target.rfind(L'\\');
    return slash == std::wstring::npos ? target : target.substr(0, slash);
}

bool MakeShortcut(const std::wstring& target, const std::wstring& linkPath, const wchar_t* arguments)
{
    if (target.size() > kMaxShortcutTarget)
        return false;
    ComApartment com;
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Receive())))
        return false;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.Receive())))
        return false;
    link->SetPath(target.c_str());
    link->SetArguments(arguments ? arguments : L"");
    link->SetWorkingDirectory(ShortcutWorkingDirectory(target).c_str());
    link->SetShowCmd(SW_SHOWNORMAL);
    return SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}

std::wstring ShortcutTarget(const std::wstring& linkPath)
{
    ComApartment com;
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Receive())))
        return {};
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.Receive())) || FAILED(file->Load(linkPath.c_str(), STGM_READ)))
        return {};
    wchar_t target[MAX_PATH] = L"";
    if (FAILED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)))
        return {};
    return target;
}
