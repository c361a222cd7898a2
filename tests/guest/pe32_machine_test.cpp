// Where the shipping PE32 build meets Windows otherwise than the x86_64
// build the host's tests run: its programs are 32-bit images, Windows shows
// it the 32-bit registry view and the 32-bit programs' Program Files folder,
// and what it writes to disk must keep the layout the x86_64 build gives
// it. Run in the guest (tests/guest), on a 64-bit Windows (WoW64) and on a
// 32-bit one, where some of these answers differ.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "edition_under_test.h"
#include "installed_system.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/pe_image.h"

namespace {

using namespace testing_support;

constexpr long kInstallerExitCode = 2;
constexpr uint16_t kI386 = 0x14c;
constexpr uint16_t kPe32Magic = 0x10b;

bool SixtyFourBitWindows()
{
    SYSTEM_INFO native;
    GetNativeSystemInfo(&native);
    return native.wProcessorArchitecture != PROCESSOR_ARCHITECTURE_INTEL;
}

bool KeyInView(const std::wstring& path, REGSAM view)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::wstring ThisProgram()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? path : L"";
}

std::wstring Uninstaller()
{
    const std::wstring installer = InstallerPath();
    return installer.substr(0, installer.find_last_of(L'\\') + 1) + L"Uninstall.exe";
}

// The x86_64 image of the same tests' checks cannot be read as PE32: the
// control shows the header check can fail.
TEST(Pe32Programs, TheInstallerAndTheUninstallerAre32BitImages)
{
    const struct {
        const char* what;
        std::wstring path;
    } rows[] = {
        {"installer", InstallerPath()},
        {"uninstaller", Uninstaller()},
        {"this test program", ThisProgram()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(row.path, bytes));
        const PeImage image = ReadPeImage(bytes);
        ASSERT_TRUE(image.valid);
        EXPECT_EQ(image.machine, kI386);
        EXPECT_EQ(image.optionalMagic, kPe32Magic);
    }
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(InstallerPath(), bytes));
    const size_t header = *reinterpret_cast<const uint32_t*>(bytes.data() + 0x3c);
    bytes[header + 4] = '\x64';  // IMAGE_FILE_MACHINE_AMD64, 0x8664
    bytes[header + 5] = '\x86';
    EXPECT_NE(ReadPeImage(bytes).machine, kI386) << "control";
}

class Pe32Install : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = FreshDirectory(L"pe32");
        DeleteMachineTree(UninstallKey(kProductName));
    }
    void TearDown() override
    {
        EXPECT_TRUE(AwaitProgramsEnded(ZK_CLIENT_FILE_W, 60000)) << "the started client ends by itself";
        RemoveProductShortcuts();
        DeleteMachineTree(UninstallKey(kProductName));
        RemoveTree(dir_);
    }

    std::wstring dir_;
    ScopedEnvironment clientLifetime_{L"ZK_CLIENT_LIFETIME_MS", L"500"};
};

// The entries go into the 32-bit view: on a 64-bit Windows the 64-bit view
// lacks them; a 32-bit Windows has one view, which both flags open. The
// control, a key this test puts in the 64-bit view, shows that view is read.
TEST_F(Pe32Install, RegistersInThe32BitViewAndWritesUninstallDataOfTheSameLayout)
{
    const std::wstring target = dir_ + L"\\game";
    ASSERT_EQ(RunInstaller(L"/s x \"" + target + L"\" 0 0"), kInstallerExitCode);
    const bool wide = SixtyFourBitWindows();
    const struct {
        const char* what;
        std::wstring key;
        REGSAM view;
        bool present;
    } rows[] = {
        {"uninstall entry, 32-bit view", UninstallKey(kProductName), KEY_WOW64_32KEY, true},
        {"uninstall entry, 64-bit view", UninstallKey(kProductName), KEY_WOW64_64KEY, !wide},
        {"vendor key, 32-bit view", kVendorKey, KEY_WOW64_32KEY, true},
        {"vendor key, 64-bit view", kVendorKey, KEY_WOW64_64KEY, !wide},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KeyInView(row.key, row.view), row.present) << row.what;

    const std::wstring control = L"SOFTWARE\\zkpe32-control";
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, control.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(KeyInView(control, KEY_WOW64_64KEY)) << "control";
    EXPECT_EQ(KeyInView(control, KEY_WOW64_32KEY), !wide) << "control";
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, control.c_str(), KEY_WOW64_64KEY, 0);

    // The fixed slots of uninstall.dat (64 and 128 bytes), whatever the pointer size.
    std::string record;
    ASSERT_TRUE(ReadFileBytes(target + L"\\uninstall.dat", record));
    EXPECT_EQ(record, EditionUninstallData());
}

// Alone, /s installs below the Program Files folder of 32-bit programs: on
// a 64-bit Windows "Program Files (x86)", and the 64-bit programs' folder
// stays as it was.
TEST_F(Pe32Install, AloneInstallsBelowTheProgramFilesFolderOf32BitPrograms)
{
    std::wstring subPath = std::wcschr(edition_under_test::kInstallDir, L'}') + 2;
    std::replace(subPath.begin(), subPath.end(), L'/', L'\\');
    const std::wstring x86 = L"C:\\Program Files (x86)\\" + subPath;
    const std::wstring native = L"C:\\Program Files\\" + subPath;
    const bool wide = SixtyFourBitWindows();
    ASSERT_EQ(DirectoryExists(L"C:\\Program Files (x86)"), wide) << "the prefix is the Windows it says";
    RemoveTree(x86);
    RemoveTree(native);
    ASSERT_EQ(RunInstaller(L"/s"), kInstallerExitCode);
    EXPECT_EQ(FileExists(x86 + L"\\" ZK_CLIENT_FILE_W), wide);
    EXPECT_EQ(FileExists(native + L"\\" ZK_CLIENT_FILE_W), !wide);
    EXPECT_TRUE(AwaitProgramsEnded(ZK_CLIENT_FILE_W, 60000));
    RemoveTree(x86);
    RemoveTree(native);
}

}  // namespace
