// The pin verb by Windows version. The shell's verbs for link files are
// pointed at a recorder program for the test, so "the verb ran" is what the
// shell itself did with the installer's ShellExecute call.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "installed_system.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/links.h"
#include "support/shell_link.h"
#include "support/standin_records.h"
#include "windows_version.h"

namespace {

using namespace testing_support;

constexpr wchar_t kRecorder[] = L"verb_recorder.exe";

std::wstring RecorderPath()
{
    std::wstring path = ZK_VERB_RECORDER;
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

// While it lives, the shell runs the recorder for this verb on a link file.
class ScopedLinkVerb {
public:
    explicit ScopedLinkVerb(const std::wstring& verb) : key_(L"lnkfile\\shell\\" + verb)
    {
        std::wstring command = L"\"" + RecorderPath() + L"\" " + verb + L" \"%1\"";
        RegSetKeyValueW(HKEY_CLASSES_ROOT, (key_ + L"\\command").c_str(), nullptr, REG_SZ, command.c_str(),
                        static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    }
    ~ScopedLinkVerb() { RegDeleteTreeW(HKEY_CLASSES_ROOT, key_.c_str()); }

private:
    std::wstring key_;
};

size_t CountVerb(const std::vector<StandInRecord>& records, const std::wstring& verb, const std::wstring& link)
{
    size_t n = 0;
    for (const StandInRecord& r : records)
        if (r.commandLine == L"\"" + RecorderPath() + L"\" " + verb + L" \"" + link + L"\"")
            ++n;
    return n;
}

struct VersionCase {
    const wchar_t* version;      // as Wine names it
    bool declaresWindows10;      // the copy's manifest knows Windows 8.1 and 10
    bool pins;
};

void PrintTo(const VersionCase& c, std::ostream* out)
{
    *out << std::string(c.version, c.version + wcslen(c.version));
}

class PinVerbByVersion : public testing::TestWithParam<VersionCase> {
protected:
    void SetUp() override
    {
        if (!RunningUnderWine())
            GTEST_SKIP() << "the Windows version is chosen through Wine";
        RemoveProductShortcuts();
    }
    void TearDown() override
    {
        RemoveTree(downloads_);
        RemoveTree(target_);
    }

    std::wstring downloads_ = FreshDirectory(L"pin-downloads");
    std::wstring target_ = FreshDirectory(L"pin-target");
    ScopedLinkVerb pin_{L"taskbarpin"};
    ScopedLinkVerb unpin_{L"taskbarunpin"};
};

// Two installs: the first finds no links, the second finds both links of the
// first and unpins them before they go. Its unpin records also show that the
// first install's pin records, if any, have long been written.
TEST_P(PinVerbByVersion, RunsThePinVerbOnlyBeforeWindows10)
{
    const VersionCase& c = GetParam();
    const std::wstring name = std::wstring(L"setup-") + c.version + L".exe";
    const std::wstring installer = downloads_ + L"\\" + name;
    ASSERT_TRUE(CopyFileW(InstallerPath().c_str(), installer.c_str(), FALSE));
    if (c.declaresWindows10) {
        ASSERT_TRUE(DeclareWindows10Support(installer));
    }
    ScopedWineVersion version(name, c.version);
    StandInLog standIns(target_ + L"-standins.log");
    const std::wstring commandLine = L"\"" + installer + L"\" /s x " + target_ + L" 0 1";

    ASSERT_EQ(RunProcess(installer, commandLine), 2);
    ASSERT_EQ(RunProcess(installer, commandLine), 2);

    const ProductShortcuts s = ProductShortcutPaths();
    auto records = standIns.AwaitRecordsOf(kRecorder, c.pins ? 4 : 2);
    EXPECT_EQ(CountVerb(records, L"taskbarunpin", s.QuickLaunch()), 1u);
    EXPECT_EQ(CountVerb(records, L"taskbarunpin", s.Pinned()), 1u);
    EXPECT_EQ(CountVerb(records, L"taskbarpin", s.QuickLaunch()), c.pins ? 2u : 0u);
    EXPECT_EQ(records.size(), c.pins ? 4u : 2u);

    // Whatever the version, the pinned folder holds the installer's own link.
    ShellLinkFields pinned;
    ASSERT_TRUE(ReadShellLink(s.Pinned(), pinned));
    EXPECT_EQ(pinned.target, target_ + L"\\" ZK_CLIENT_FILE_W);
    EXPECT_EQ(pinned.arguments, L"-e=5");
}

INSTANTIATE_TEST_SUITE_P(Versions, PinVerbByVersion,
                         testing::Values(VersionCase{L"winxp", false, true}, VersionCase{L"win7", false, true},
                                         VersionCase{L"win81", true, true}, VersionCase{L"win10", true, false}));

}  // namespace
