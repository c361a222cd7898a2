#include "engine/worker_paths.h"

#include <cstring>

#include "base/cp936.h"
#include "base/slot.h"

namespace {

// Only the slash form, with its trailing '/', joins: without it an entry would
// be glued to the directory's last name and name a sibling of the directory.
bool IsSlashForm(const char* dir)
{
    size_t n = std::strlen(dir);
    return n > 0 && dir[n - 1] == '/';
}

}  // namespace

bool JoinInstallPath(const char* dir, const char* entry, std::string& path)
{
    if (!IsSlashForm(dir))
        return false;
    if (entry[0] == '/')
        ++entry;
    if (std::strlen(dir) + std::strlen(entry) > kMaxSlotText)
        return false;
    path = std::string(dir) + entry;
    return true;
}

bool QuoteInstallCommand(const char* dir, const char* entry, std::wstring& commandLine)
{
    if (!IsSlashForm(dir))
        return false;
    const char* space = std::strchr(entry, ' ');
    std::string program = space ? std::string(entry, space) : std::string(entry);
    // Appended piece by piece: GCC 12 in C++20 warns falsely (-Wrestrict) on a
    // literal followed by "+ std::string".
    std::string line = "\"";
    line.append(dir).append(program).append("\"").append(space ? space : "");
    std::wstring wide = Cp936ToWide(line);
    if (wide.size() > kMaxSlotText)
        return false;
    commandLine = wide;
    return true;
}

std::vector<std::wstring> PayloadFilePaths(const InstallManifest& m, const std::wstring& dir)
{
    std::vector<std::wstring> paths;
    for (int i = 0; i < m.PayloadCount; ++i) {
        std::wstring name = Cp936ToWide(m.PayloadNames[i]);
        for (wchar_t& c : name)
            c = c == L'/' ? L'\\' : c;
        paths.push_back(dir + L"\\" + name);
    }
    return paths;
}
