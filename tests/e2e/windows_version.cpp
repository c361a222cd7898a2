/*
 * Controls which Windows version a program sees under Wine, from two independent sides.
 * ScopedWineVersion keeps a per-program registry setting for its lifetime, and
 * DeclareWindows10Support rewrites the manifest embedded in a program file.
 */
#include "windows_version.h"

#include <windows.h>

namespace testing_support {

namespace {

constexpr char kCompatibility[] =
    "  <compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">\n"
    "    <application>\n"
    "      <supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>\n"
    "      <supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>\n"
    "    </application>\n"
    "  </compatibility>\n";

// Stops at the first language listed, so only that language's manifest is read and replaced.
BOOL CALLBACK TakeLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found)
{
    *reinterpret_cast<WORD*>(found) = language;
    return FALSE;
}

}  // namespace

ScopedWineVersion::ScopedWineVersion(const std::wstring& programFileName, const std::wstring& version)
    : key_(L"Software\\Wine\\AppDefaults\\" + programFileName)
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    // The size is in bytes and includes the terminator: "win7" takes 10.
    RegSetValueExW(key, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                   static_cast<DWORD>((version.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

ScopedWineVersion::~ScopedWineVersion()
{
    // Removes the program's whole key, with whatever else is stored under it, not just the Version
    // value.
    RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
}

bool DeclareWindows10Support(const std::wstring& program)
{
    HMODULE image = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!image)
        return false;
    WORD language = 0;
    EnumResourceLanguagesW(image, RT_MANIFEST, MAKEINTRESOURCEW(1), TakeLanguage, reinterpret_cast<LONG_PTR>(&language));
    HRSRC resource = FindResourceExW(image, RT_MANIFEST, MAKEINTRESOURCEW(1), language);
    std::string manifest;
    if (resource)
        manifest.assign(static_cast<const char*>(LockResource(LoadResource(image, resource))),
                        SizeofResource(image, resource));
    // The manifest is already copied into a string, because the resource memory ends with the
    // module. The file must also be released before it can be updated.
    FreeLibrary(image);
    // A program without a manifest leaves the string empty and ends here too.
    size_t end = manifest.rfind("</assembly>");
    if (end == std::string::npos)
        return false;
    manifest.insert(end, kCompatibility);

    HANDLE update = BeginUpdateResourceW(program.c_str(), FALSE);
    if (!update)
        return false;
    // Writing under the same type, name and language replaces the old manifest instead of adding a
    // second one.
    if (!UpdateResourceW(update, RT_MANIFEST, MAKEINTRESOURCEW(1), language, manifest.data(),
                         static_cast<DWORD>(manifest.size()))) {
        // TRUE discards the pending update, so the file stays as it was.
        EndUpdateResourceW(update, TRUE);
        return false;
    }
    return EndUpdateResourceW(update, FALSE) != FALSE;
}

}  // namespace testing_support
