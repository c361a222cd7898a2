/*
 * Turns the manifest's payload names into relative paths to delete, and such paths into the
 * folders to try afterwards. InstalledFiles puts each name into backslash form and drops those
 * that fail StaysInside or are already listed. ParentFolders splits at backslashes only, so
 * InstalledFolders depends on that form.
 */
#include "uninstall/removal_plan.h"

#include <algorithm>

#include "base/cp936.h"
#include "base/path_form.h"

namespace {

constexpr wchar_t kSubSalesIdFile[] = L"config\\subSalesID.txt";

std::wstring BackslashForm(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

size_t Depth(const std::wstring& relative)
{
    return std::count(relative.begin(), relative.end(), L'\\');
}

}  // namespace

bool StaysInside(const std::wstring& relative)
{
    const std::wstring path = BackslashForm(relative);
    // A colon anywhere rules out drive paths such as "C:\x" and also stream names such as
    // "a.txt:s".
    return !path.empty() && path.find(L':') == std::wstring::npos && !HasDotOrEmptyStep(path, 0);
}

std::vector<std::wstring> ParentFolders(const std::wstring& relative)
{
    std::vector<std::wstring> folders;
    // A name without a backslash has no parents and gives an empty list.
    for (size_t at = relative.find(L'\\'); at != std::wstring::npos; at = relative.find(L'\\', at + 1))
        folders.push_back(relative.substr(0, at));
    return folders;
}

std::vector<std::wstring> InstalledFiles(const InstallManifest& m)
{
    std::vector<std::wstring> files;
    auto add = [&files](const std::wstring& name) {
        std::wstring path = BackslashForm(name);
        if (StaysInside(path) && std::find(files.begin(), files.end(), path) == files.end())
            files.push_back(path);
    };
    for (int32_t i = 0; i < m.PayloadCount; ++i)
        add(Cp936ToWide(m.PayloadNames[i]));
    add(kSubSalesIdFile);
    add(kUninstallData);
    return files;
}

// "a\\b\\c.txt" and "d\\e.txt" first give "a", "a\\b", "d"; sorting by depth makes that "a\\b",
// "a", "d".
std::vector<std::wstring> InstalledFolders(const std::vector<std::wstring>& files)
{
    std::vector<std::wstring> folders;
    for (const std::wstring& file : files)
        for (const std::wstring& folder : ParentFolders(file))
            if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
    // Deeper first; among equals, the order of first mention stays.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const std::wstring& a, const std::wstring& b) { return Depth(a) > Depth(b); });
    return folders;
}
