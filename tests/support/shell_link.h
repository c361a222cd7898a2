#pragma once
// Loads a .lnk file back through the shell link object.
#include <string>

namespace testing_support {

struct ShellLinkFields {
    std::wstring target, arguments, workingDirectory;
    int showCommand = 0;
};

// False when the file cannot be loaded as a shell link.
bool ReadShellLink(const std::wstring& path, ShellLinkFields& fields);

}  // namespace testing_support
