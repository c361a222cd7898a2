/*
 * Judges a directory purely from its text and gives the first reason against it, or an empty
 * string. InstallDirRefusal works only on its arguments; IsAcceptableInstallDir adds the Windows
 * folder of this machine and turns the empty reason into true.
 */
#include "pages/install_dir_checks.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "base/cp936.h"
#include "engine/install_dir.h"

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

bool IsRoot(const std::string& dir)
{
    if (dir.size() <= 3 && dir.size() >= 2 && dir[1] == ':')
        return true;  // "C:" or "C:\"
    if (dir.rfind("\\\\", 0) == 0) {
        // \\server\share with nothing below it
        size_t server = dir.find('\\', 2);
        if (server == std::string::npos)
            return true;
        size_t share = dir.find('\\', server + 1);
        return share == std::string::npos || share + 1 >= dir.size();
    }
    return false;
}

// '?' becomes a space before the worker runs; Windows drops trailing spaces,
// so a component of only '?' and spaces would name its parent.
bool HasComponentEmptiedByQuestionMarks(const std::string& dir)
{
    size_t start = 0;
    // The last component has no separator after it, so its end is the text's end and start then
    // passes size, which stops the loop. "? ?" is caught, while "b?" keeps a letter and passes.
    while (start <= dir.size()) {
        size_t end = dir.find('\\', start);
        if (end == std::string::npos)
            end = dir.size();
        std::string component = dir.substr(start, end - start);
        if (!component.empty() && component.find('?') != std::string::npos &&
            component.find_first_not_of("? ") == std::string::npos)
            return true;
        start = end + 1;
    }
    return false;
}

bool IsInside(const std::string& dir, const std::string& folder)
{
    std::string d = Lower(dir), f = Lower(folder);
    while (!f.empty() && f.back() == '\\')
        f.pop_back();
    if (f.empty())
        return false;
    // The separator test keeps C:\Windows2 from counting as inside C:\Windows: the byte after the
    // ten matching ones is '2'.
    return d == f || (d.size() > f.size() && d.compare(0, f.size(), f) == 0 && d[f.size()] == '\\');
}

// Stale files count as well as payload entries, because both are joined to the same directory.
size_t LongestEntry(const InstallManifest& m)
{
    size_t longest = 0;
    for (int i = 0; i < m.PayloadCount; ++i)
        longest = std::max(longest, std::strlen(m.PayloadNames[i]));
    for (int i = 0; i < m.StaleFileCount; ++i)
        longest = std::max(longest, std::strlen(m.StaleFiles[i]));
    return longest;
}

}  // namespace

std::string InstallDirRefusal(const InstallManifest& manifest, const std::string& dir,
                              const std::vector<std::string>& systemFolders)
{
    if (dir.empty())
        return "empty";
    if (IsRoot(dir))
        return "root";
    if (HasComponentEmptiedByQuestionMarks(dir))
        return "component emptied by '?'";
    for (const std::string& folder : systemFolders)
        if (IsInside(dir, folder))
            return "system folder";
    // A sum of exactly kMaxSlotText still fits.
    if (SlashFormOf(dir).text.size() + LongestEntry(manifest) > kMaxSlotText)
        return "entries would not fit";
    return "";
}

bool IsAcceptableInstallDir(const InstallManifest& manifest, const std::string& dir)
{
    wchar_t windows[MAX_PATH] = L"";
    UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    std::vector<std::string> systemFolders;
    // The call returns 0 on failure and the needed size when the buffer is too small, so only a
    // value between the two means the buffer holds a path.
    if (n > 0 && n < MAX_PATH)
        systemFolders.push_back(WideToCp936(windows));
    return InstallDirRefusal(manifest, dir, systemFolders).empty();
}
