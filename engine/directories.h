#pragma once
// Creating the directories on the way to a path.
#include <set>
#include <string>
#include <vector>

// Every prefix of the path that ends just before one of its separator
// characters, shortest first: "C:/a/b/c.txt" gives "C:", "C:/a", "C:/a/b".
// The last component is never among them.
std::vector<std::wstring> DirectoryPrefixes(const std::wstring& path, wchar_t separator);

// Creates every missing directory on the way to the path: first at each '/',
// then at each '\\'. A directory path yields itself only when it ends with a
// separator. The first pass logs the directory it cannot create to
// install.log. False at the first directory that cannot be created; those
// made before it stay.
bool CreateParentDirectories(const wchar_t* path);

// The same for many paths in a row (one extraction): a directory found or made
// once is not looked at again for every file below it. One that could not be
// made is not remembered, so the next path tries it again.
class DirectoryMaker {
public:
    bool CreateParents(const wchar_t* path);
    // Whether this maker created the directory itself (as one of the
    // prefixes it was handed, written the same way), rather than finding it.
    bool Made(const std::wstring& directory) const { return made_.count(directory) != 0; }

private:
    bool CreatePrefixes(const std::wstring& path, wchar_t separator, std::wstring& failed, unsigned long& error);
    std::set<std::wstring> known_;
    std::set<std::wstring> made_;
};
