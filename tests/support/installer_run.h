#pragma once
// Starting the installer under test (%ZK_INSTALLER%) the way a user or a
// deployment script would, and waiting for it.
#include <windows.h>

#include <string>
#include <vector>
#include "product/product_names.h"

namespace testing_support {

std::wstring InstallerPath();

// Runs the program with the command line (argument 0 included) and waits up to
// the timeout; returns its exit code, or a negative number when it did not end.
long RunProcess(const std::wstring& program, const std::wstring& commandLine, DWORD timeoutMs = 120000);

// Runs the installer with the given arguments (after argument 0).
long RunInstaller(const std::wstring& arguments, DWORD timeoutMs = 120000);

// The same, as the installer's debugger: also hands back every text the
// installer wrote to the debugger output (its step trace), in order.
long RunInstallerTraced(const std::wstring& arguments, std::vector<std::wstring>& debugOutput,
                        DWORD timeoutMs = 120000);

// Waits up to the timeout until no process of that file name (ZK_CLIENT_FILE)
// runs; true when none is left. For programs the installer starts and does
// not wait for, such as the client, before their folder is removed.
bool AwaitProgramsEnded(const wchar_t* fileName, DWORD timeoutMs = 10000);

// Sets an environment variable for this process and every program it starts,
// and restores the earlier value when it goes out of scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const std::wstring& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::wstring name_, old_;
    bool had_;
};

}  // namespace testing_support
