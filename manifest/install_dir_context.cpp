#include "manifest/install_dir_context.h"

#include <algorithm>
#include <cstring>

#include "base/protected_folders.h"

namespace {

// A path join leaves out an entry's leading '/'; a command keeps its text and
// gains the two quotes around the directory and its program.
size_t LongestPath(const Slot* entries, int count)
{
    size_t longest = 0;
    for (int i = 0; i < count; ++i)
        longest = std::max(longest, std::strlen(entries[i] + (entries[i][0] == '/' ? 1 : 0)));
    return longest;
}

size_t LongestCommand(const Slot* entries, int count)
{
    size_t longest = 0;
    for (int i = 0; i < count; ++i)
        longest = std::max(longest, std::strlen(entries[i]) + 2);
    return longest;
}

}  // namespace

size_t LongestTableEntry(const InstallManifest& m)
{
    return std::max({LongestPath(m.StaleFiles, m.StaleFileCount), LongestPath(m.PayloadNames, m.PayloadCount),
                     LongestCommand(m.FirstInstallCommands, m.FirstInstallCommandCount),
                     LongestCommand(m.RepeatInstallCommands, m.RepeatInstallCommandCount)});
}

InstallDirContext InstallDirContextFor(const InstallManifest& m)
{
    return {MachineFolderGuard(), LongestTableEntry(m)};
}
