/*
 * Turns drive C: and two registry hives into one sorted set of text lines, so that two states of a
 * machine compare by plain set membership. TakeMachineSnapshot walks the folders first, then tries
 * to save both hives to a scratch file and parse the text. If a step of that fails, it walks the
 * keys through the registry API instead. The two ways write a value's line in different forms, so
 * two snapshots compare well only when both were taken the same way. SnapshotDifferences then
 * lists what one set has and the other lacks.
 */
#include "machine_snapshot.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

namespace testing_support {

namespace {

// Ordinal comparison without case follows the way Windows treats file names and does not change
// with the user's locale. The length -1 means both strings end at their null.
bool SameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Calls itself for subfolders. A folder's own line is added by the call for its parent, so the
// starting folder gets none. A folder that cannot be listed adds nothing further. A path in skip
// must match in full; what lies below it stays out because it is not entered.
void AddFiles(const std::wstring& folder, const std::vector<std::wstring>& skip, MachineSnapshot& snapshot)
{
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = entry.cFileName;
        // Following these two entries would recurse into the same folder or its parent without
        // end.
        if (name == L"." || name == L"..")
            continue;
        std::wstring path = folder + L"\\" + name;
        if (std::any_of(skip.begin(), skip.end(), [&](const std::wstring& s) { return SameIgnoringCase(s, path); }))
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            snapshot.insert(L"folder " + path);
            // A junction or symbolic link to a folder gets its line but is not entered: its target
            // may lie elsewhere, or above it and so lead back here.
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                AddFiles(path, skip, snapshot);
            continue;
        }
        wchar_t detail[64];
        // The size comes in two 32-bit halves: high 1 and low 0 give 4294967296. At its longest
        // the text has 48 characters, which fits the 64.
        std::swprintf(detail, 64, L" size %llu time %08lx%08lx",
                      (static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow,
                      entry.ftLastWriteTime.dwHighDateTime, entry.ftLastWriteTime.dwLowDateTime);
        snapshot.insert(L"file " + path + detail);
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
}

std::wstring Hex(const BYTE* bytes, DWORD size)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    for (DWORD i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Shared by the whole recursion so that a deep tree does not allocate a megabyte for each key. A
// nested AddKey call overwrites both buffers, so whatever is needed later must be copied out
// first. 16384 characters hold the longest value name Windows allows, 16383, and its null.
struct KeyBuffers {
    std::vector<wchar_t> name = std::vector<wchar_t>(16384);
    std::vector<BYTE> data = std::vector<BYTE>(1 << 20);
};

// Adds the key's line, its values, then its subkeys by recursion. A key that cannot be opened
// leaves no line at all. KEY_WOW64_64KEY gives a 32-bit process the 64-bit view too, in which the
// 32-bit one lies below Wow6432Node.
void AddKey(HKEY root, const std::wstring& rootName, const std::wstring& path, KeyBuffers& buffers,
            MachineSnapshot& snapshot)
{
    HKEY key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return;
    const std::wstring keyName = rootName + (path.empty() ? L"" : L"\\" + path);
    snapshot.insert(L"key " + keyName);
    std::vector<wchar_t>& name = buffers.name;
    std::vector<BYTE>& data = buffers.data;
    for (DWORD i = 0;; ++i) {
        // The call replaces both sizes with the lengths it wrote, so they must go back to the full
        // buffer sizes before the next value.
        DWORD nameLength = static_cast<DWORD>(name.size()), size = static_cast<DWORD>(data.size()), type = 0;
        LONG result = RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &size);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS)
            continue;
        // A DWORD of 1 named N in HKLM\K gives "value HKLM\K\[N] type 4 01000000". The unnamed
        // default value shows as "[]".
        snapshot.insert(L"value " + keyName + L"\\[" + std::wstring(name.data(), nameLength) + L"] type " +
                        std::to_wstring(type) + L" " + Hex(data.data(), size));
    }
    // The names are copied out and the key closed before the recursion, which reuses the name
    // buffer. This also keeps a single key open at a time, however deep the tree.
    std::vector<std::wstring> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        LONG result = RegEnumKeyExW(key, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS)
            break;
        subkeys.emplace_back(name.data(), nameLength);
    }
    RegCloseKey(key);
    for (const std::wstring& subkey : subkeys)
        AddKey(root, rootName, path.empty() ? subkey : path + L"\\" + subkey, buffers, snapshot);
}

// RegSaveKeyW needs this privilege, and holding it is not enough: it must be enabled in the
// process token.
bool EnableBackupPrivilege()
{
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token))
        return false;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // AdjustTokenPrivileges also returns success when the token lacks the privilege; the last
    // error alone tells. It is read at once, before CloseHandle could change it.
    bool enabled = LookupPrivilegeValueW(nullptr, L"SeBackupPrivilege", &privileges.Privileges[0].Luid) &&
                   AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
                   GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return enabled;
}

// Gives an empty string for a file that cannot be opened, just as for an empty one. A failing read
// ends the loop and keeps what came before it.
std::string ReadWhole(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

constexpr char kWineRegistryHeader[] = "WINE REGISTRY Version 2";

// Wine keeps the registry as text and saves a whole branch in that form in
// one call, where walking it key by key takes minutes. Each key line loses its
// time stamp, each value line gets its key in front; "#time=" lines go.
bool AddSavedWineBranch(HKEY root, const std::wstring& rootName, const std::wstring& scratch, MachineSnapshot& snapshot)
{
    // RegSaveKeyW refuses to write over an existing file, and both hives use the same path one
    // after the other.
    DeleteFileW(scratch.c_str());
    if (RegSaveKeyW(root, scratch.c_str(), nullptr) != ERROR_SUCCESS)
        return false;
    std::string text = ReadWhole(scratch);
    DeleteFileW(scratch.c_str());
    // Windows itself saves a binary hive, which does not begin with this text, so there the caller
    // falls back to the key walk.
    if (text.compare(0, sizeof kWineRegistryHeader - 1, kWineRegistryHeader) != 0)
        return false;
    // Carried from line to line: a value belongs to the last bracketed key line before it.
    std::wstring key;
    size_t start = 0;
    while (start < text.size()) {
        // A long value goes on over lines that end in a backslash.
        std::string line;
        // Joins the parts: "a=hex:01,\" followed by "  02" becomes "a=hex:01,02". Leading blanks
        // go only from the continuation parts.
        for (bool more = true; more && start < text.size();) {
            size_t end = text.find('\n', start);
            std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end == std::string::npos ? text.size() : end + 1;
            more = !part.empty() && part.back() == '\\';
            if (more)
                part.pop_back();
            size_t from = line.empty() ? 0 : part.find_first_not_of(' ');
            if (from != std::string::npos)
                line += part.substr(from);
        }
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        std::wstring wide(line.begin(), line.end());  // Wine escapes everything beyond ASCII
        if (line[0] == '[') {
            // Takes the text up to the last bracket, as a key name may itself contain one. The
            // time stamp behind it falls away.
            std::wstring name = wide.substr(1, wide.rfind(L']') - 1);
            // The file doubles its backslashes. One of each pair is erased and the search goes on
            // behind the one that stays.
            for (size_t at = name.find(L"\\\\"); at != std::wstring::npos; at = name.find(L"\\\\", at + 1))
                name.erase(at, 1);
            key = rootName + L"\\" + name;
            snapshot.insert(L"key " + key);
        } else {
            // The header line lands here as well, with no key yet. It is the same in every saved
            // branch, so it makes no difference.
            snapshot.insert(L"value " + key + L"\\" + wide);
        }
    }
    return true;
}

}  // namespace

std::wstring ThirtyTwoBitSoftwareKey()
{
    // GetNativeSystemInfo names the real processor even to a 32-bit process on 64-bit Windows,
    // where GetSystemInfo would report Intel.
    SYSTEM_INFO native;
    GetNativeSystemInfo(&native);
    return native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL ? L"HKLM\\SOFTWARE" : L"HKLM\\SOFTWARE\\Wow6432Node";
}

MachineSnapshot TakeMachineSnapshot(const std::vector<std::wstring>& skipFolders)
{
    MachineSnapshot snapshot;
    // No trailing backslash, as AddFiles puts one before each name. Paths come out as "C:\folder",
    // and skipFolders must be written the same way.
    AddFiles(L"C:", skipFolders, snapshot);
    // Without a skipped folder there is no place for the scratch file that stays out of the
    // snapshot, so the keys are walked.
    const std::wstring scratch = skipFolders.empty() ? L"" : skipFolders.front() + L"\\registry-branch.txt";
    bool saved = !scratch.empty() && EnableBackupPrivilege() &&
                 AddSavedWineBranch(HKEY_LOCAL_MACHINE, L"HKLM", scratch, snapshot) &&
                 AddSavedWineBranch(HKEY_CURRENT_USER, L"HKCU", scratch, snapshot);
    if (!saved) {
        KeyBuffers buffers;
        AddKey(HKEY_LOCAL_MACHINE, L"HKLM", L"", buffers, snapshot);
        AddKey(HKEY_CURRENT_USER, L"HKCU", L"", buffers, snapshot);
    }
    return snapshot;
}

// A file whose size or time changed appears twice, with its new line among the additions and its
// old one among the removals. The additions come first.
std::vector<std::wstring> SnapshotDifferences(const MachineSnapshot& before, const MachineSnapshot& after)
{
    std::vector<std::wstring> differences;
    for (const std::wstring& line : after)
        if (!before.count(line))
            differences.push_back(L"+ " + line);
    for (const std::wstring& line : before)
        if (!after.count(line))
            differences.push_back(L"- " + line);
    return differences;
}

}  // namespace testing_support
