/*
 * Opens a shortcut file through COM's shell link object and copies its target, arguments, working
 * directory and show command out. The fields stay untouched unless the file loads.
 */
#include "support/shell_link.h"

#include <shlobj.h>

namespace testing_support {

bool ReadShellLink(const std::wstring& path, ShellLinkFields& fields)
{
    CoInitialize(nullptr);
    bool loaded = false;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
                wchar_t text[1024] = L"";
                // The raw path keeps environment variables unexpanded.
                link->GetPath(text, 1024, nullptr, SLGP_RAWPATH);
                fields.target = text;
                // Cleared before each call, so a getter that writes nothing leaves an empty field,
                // not the previous text.
                text[0] = 0;
                link->GetArguments(text, 1024);
                fields.arguments = text;
                text[0] = 0;
                link->GetWorkingDirectory(text, 1024);
                fields.workingDirectory = text;
                link->GetShowCmd(&fields.showCommand);
                loaded = true;
            }
            file->Release();
        }
        link->Release();
    }
    // Comes after both interfaces are released, as they must not outlive COM.
    CoUninitialize();
    return loaded;
}

}  // namespace testing_support
