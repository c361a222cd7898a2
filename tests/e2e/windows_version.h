#pragma once
// Letting one Wine prefix show the installer different Windows versions.
//
// Wine picks the version a program sees per program file name (registry
// HKCU\Software\Wine\AppDefaults\<file name>\Version). Like Windows, it
// reports versions after 8 only to programs whose manifest declares them; on
// Windows NetWkstaGetInfo reports the true version to every program, under
// Wine it reports what GetVersionEx does. A copy of the installer that
// declares Windows 10 therefore sees under Wine what the installer itself
// sees on Windows 10.
#include <string>

namespace testing_support {

// While it lives, Wine shows programs of that file name the version
// ("win7", "win10", "winxp", ...).
class ScopedWineVersion {
public:
    ScopedWineVersion(const std::wstring& programFileName, const std::wstring& version);
    ~ScopedWineVersion();
    ScopedWineVersion(const ScopedWineVersion&) = delete;
    ScopedWineVersion& operator=(const ScopedWineVersion&) = delete;

private:
    std::wstring key_;
};

// Adds the Windows 8.1 and 10 compatibility entries to the program's manifest.
bool DeclareWindows10Support(const std::wstring& program);

}  // namespace testing_support
