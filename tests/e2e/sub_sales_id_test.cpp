// The sub-sales ID travels in the installer's file name: an installer handed
// out as setup+A1.exe leaves config\subSalesID.txt holding "A1" as the
// product's js.dll encodes it (the stand-in: each byte XOR 0x5A, in hex).
// The stand-in imports ZKLog.dll, which lies beside it in the install
// directory: it loads only when its own folder is searched for its libraries.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "product/product_names.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/run_logs.h"
#include "support/traced_run.h"

namespace {

using namespace testing_support;

constexpr long kInstallerExitCode = 2;

// The installer under another name: a hard link where the file system has
// them, a copy otherwise.
bool PlaceInstallerAs(const std::wstring& path)
{
    return CreateHardLinkW(path.c_str(), InstallerPath().c_str(), nullptr) ||
           CopyFileW(InstallerPath().c_str(), path.c_str(), FALSE);
}

std::wstring Widen(const char* path)
{
    return std::wstring(path, path + strlen(path));
}

// A library without the export, held open by another program: the silent
// run finds a payload file it cannot replace and stops before any work.
struct HeldLibrary {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~HeldLibrary()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

struct NameCase {
    const char* what;
    const wchar_t* folder;     // below C:\zktest, made fresh
    const wchar_t* installer;  // the installer's file name
    const char* written;       // nullptr: no subSalesID.txt
    std::function<void(const std::wstring& target, HeldLibrary& held)> prepare;
    bool installs = true;  // false: a payload file held by another program stops the run before any work
    // Once the run is under way (it traces "pause", after its check of
    // files held open and before the payload): what another program does then.
    std::function<void(const std::wstring& target, HeldLibrary& held)> meanwhile = nullptr;
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.what;
}

class SubSalesId : public testing::TestWithParam<NameCase> {};

TEST_P(SubSalesId, IsTakenFromTheInstallersFileName)
{
    const NameCase& c = GetParam();
    const std::wstring downloads = FreshDirectory(c.folder);
    const std::wstring target = FreshDirectory(L"subsales-target");
    const std::wstring installer = downloads + L"\\" + c.installer;
    ASSERT_TRUE(PlaceInstallerAs(installer));
    {
        HeldLibrary held;
        if (c.prepare)
            c.prepare(target, held);
        const std::wstring command = L"\"" + installer + L"\" /s x " + target + L" 0 0";
        if (c.meanwhile) {
            // Done while the installer is stopped at its pause line, so that the
            // other program comes before the payload step however busy the machine.
            const TracedRun run = RunTracedActingAt(command, ZK_INSTALL_TRACE_WORD_W, L"pause",
                                                    [&] { c.meanwhile(target, held); });
            ASSERT_TRUE(run.cut) << "the run never reached its pause";
            ASSERT_EQ(run.exitCode, kInstallerExitCode);
        } else {
            StartedProgram run(command);
            ASSERT_TRUE(run.Started());
            ASSERT_EQ(run.Wait(120000), kInstallerExitCode);
        }
    }
    const std::wstring file = target + L"\\config\\subSalesID.txt";
    if (c.written) {
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(file, bytes));
        EXPECT_EQ(bytes, c.written);
    } else {
        EXPECT_FALSE(FileExists(file));
    }
    EXPECT_EQ(FileExists(target + L"\\" ZK_CLIENT_FILE_W), c.installs)
        << (c.installs ? "the install itself did not go on" : "the install went on over a held file");
    RemoveTree(target);
    RemoveTree(downloads);
}

void NoLibrary(const std::wstring& target, HeldLibrary&)
{
    // A folder of that name: the library cannot be written, nor loaded.
    CreateDirectoryW((target + L"\\" ZK_ENCODER_LIBRARY_W).c_str(), nullptr);
}

void LibraryWithoutExport(const std::wstring& target, HeldLibrary& held)
{
    const std::wstring library = target + L"\\" ZK_ENCODER_LIBRARY_W;
    CopyFileW(Widen(ZK_MISSING_ENCODER).c_str(), library.c_str(), FALSE);
    held.handle = CreateFileW(library.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SubSalesId,
    testing::Values(NameCase{"plus then ID", L"dl", L"setup+A1.exe", "1B6B", nullptr},
                    NameCase{"no plus sign", L"dl", L"setup.exe", nullptr, nullptr},
                    NameCase{"plus right before .exe", L"dl", L"setup+.exe", nullptr, nullptr},
                    NameCase{"two plus signs", L"dl", L"setup+A+B.exe", "1B7118", nullptr},
                    NameCase{"plus only in a folder name", L"dl+X", L"setup.exe", nullptr, nullptr},
                    NameCase{"several dots after the plus", L"dl", L"setup+A.B.C.exe", "1B74187419", nullptr},
                    NameCase{ZK_ENCODER_LIBRARY " missing", L"dl", L"setup+A1.exe", nullptr, NoLibrary},
                    NameCase{ZK_ENCODER_LIBRARY " held by another program", L"dl", L"setup+A1.exe", nullptr, LibraryWithoutExport,
                             false},
                    // Held only once the run is past its checks: the install goes on, and the
                    // library it could not write is never loaded.
                    NameCase{ZK_ENCODER_LIBRARY " held from the run's pause on", L"dl", L"setup+A1.exe", nullptr, nullptr,
                             true, LibraryWithoutExport},
                    NameCase{"export failing", L"dl", L"setup+FAIL1.exe", nullptr, nullptr}));

}  // namespace
