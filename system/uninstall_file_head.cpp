#include "system/uninstall_file_head.h"

#include <windows.h>

#include <algorithm>

#include "base/cp936.h"
#include "base/path_exists.h"
#include "base/same_name.h"
#include "base/scoped_handle.h"
#include "system/registry.h"

namespace {

constexpr size_t kField1Offset = 0;
constexpr size_t kField1Bytes = 64;
constexpr size_t kField2Offset = 64;
constexpr size_t kField2Bytes = 128;
constexpr wchar_t kSignature[] = L"Inno";

std::wstring Field(const std::string& bytes, size_t offset, size_t size)
{
    // A short file may end before this field; substr would throw for an offset beyond the end.
    if (offset >= bytes.size())
        return {};
    std::string field = bytes.substr(offset, size);
    // Cut at the zero byte before converting, so leftover bytes behind the text never reach the
    // name. Without a zero byte, find gives npos and the whole field is kept.
    return Cp936ToWide(field.substr(0, field.find('\0')));
}

}  // namespace

UninstallFileHead ParseUninstallFileHead(const std::string& bytes)
{
    return {Field(bytes, kField1Offset, kField1Bytes), Field(bytes, kField2Offset, kField2Bytes)};
}

std::vector<std::wstring> OldUninstallKeys(const UninstallFileHead& head)
{
    // "Parent\Sub" would name a key below another product's entry.
    if (head.field2.empty() || head.field2.find(L'\\') != std::wstring::npos)
        return {};
    return {UninstallKeyPath(head.field2), UninstallKeyPath(head.field2 + L"_is1")};
}

bool IsPlainFileName(const std::wstring& name)
{
    return !name.empty() && name.find_first_of(L"\\/:") == std::wstring::npos;
}

bool IsShortcutName(const std::wstring& name)
{
    return name.size() > 4 && EndsWithName(name, L".lnk");
}

std::vector<std::wstring> OldDesktopFileNames(const UninstallFileHead& head)
{
    std::vector<std::wstring> names;
    if (head.field1.compare(0, 4, kSignature) != 0 && IsPlainFileName(head.field1) && IsShortcutName(head.field1))
        names.push_back(head.field1);
    // With "Foo.lnk" in field 1 and "Foo" in field 2 the same name is listed twice.
    if (IsPlainFileName(head.field2))
        names.push_back(head.field2 + L".lnk");
    return names;
}

std::wstring ChooseUninstallFile(const std::wstring& installDir)
{
    for (const wchar_t* name : {L"\\unins000.dat", L"\\uninstall.dat"}) {
        std::wstring path = installDir + name;
        if (PathExists(path))
            return path;
    }
    return {};
}

std::string ReadUninstallFileBytes(const std::wstring& path, size_t maxBytes)
{
    ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!file.valid() || !GetFileSizeEx(file.get(), &size))
        return {};
    // Room for what the file holds, up to the bound: a generous bound must not
    // cost its whole size in memory (two 8 MiB buffers were most of the
    // uninstaller's private memory).
    std::string bytes(static_cast<size_t>(std::min<ULONGLONG>(static_cast<ULONGLONG>(size.QuadPart), maxBytes)), '\0');
    // ReadFile may deliver less than asked, so the loop continues behind what has arrived; a
    // failure or zero bytes read ends it.
    size_t filled = 0;
    DWORD read = 0;
    while (filled < bytes.size() &&
           ReadFile(file.get(), &bytes[filled], static_cast<DWORD>(bytes.size() - filled), &read, nullptr) && read > 0)
        filled += read;
    // Drops the zero filling that no read replaced, so the size tells the parser how far the real
    // bytes go.
    bytes.resize(filled);
    return bytes;
}

UninstallFileHead ReadUninstallFileHead(const std::wstring& path)
{
    return ParseUninstallFileHead(ReadUninstallFileBytes(path, kUninstallFileHeadBytes));
}
