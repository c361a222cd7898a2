/*
 * Writes and reads link files through the shell's link object, which holds the fields, and its
 * IPersistFile interface, which moves them to and from disk. Making a link checks the target's
 * length, fills the object and saves it; a failure at the check, the creation or the save ends in
 * one trace line. Reading loads the file into a fresh object and asks it for the path.
 */
#include "system/shortcut_maker.h"

#include <shlobj.h>

#include "base/com.h"
#include "base/step_trace.h"

namespace {

HRESULT SaveShortcut(const std::wstring& target, const std::wstring& linkPath, const wchar_t* arguments)
{
    // Declared before the interface pointers so that it is destroyed after them: they must be
    // released while COM is still initialised.
    ComApartment com;
    ComPtr<IShellLinkW> link;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Receive());
    if (FAILED(result))
        return result;
    ComPtr<IPersistFile> file;
    result = link->QueryInterface(IID_IPersistFile, file.Receive());
    if (FAILED(result))
        return result;
    link->SetPath(target.c_str());
    link->SetArguments(arguments ? arguments : L"");
    link->SetWorkingDirectory(ShortcutWorkingDirectory(target).c_str());
    link->SetShowCmd(SW_SHOWNORMAL);
    return file->Save(linkPath.c_str(), TRUE);
}

}  // namespace

std::wstring ShortcutWorkingDirectory(const std::wstring& target)
{
    size_t slash = target.rfind(L'\\');
    return slash == std::wstring::npos ? target : target.substr(0, slash);
}

bool MakeShortcut(const std::wstring& target, const std::wstring& linkPath, const wchar_t* arguments)
{
    // Exactly kMaxShortcutTarget characters still pass; a longer target gets an HRESULT of its
    // own, so it reaches the same trace as a failed save.
    HRESULT result = target.size() > kMaxShortcutTarget ? HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE)
                                                         : SaveShortcut(target, linkPath, arguments);
    if (FAILED(result))
        TraceFailure(L"shortcut", linkPath, static_cast<unsigned long>(result));
    return SUCCEEDED(result);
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
