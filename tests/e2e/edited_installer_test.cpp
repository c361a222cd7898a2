// An installer whose resources a resource editor changed installs nothing:
// in a fresh sealed prefix of its own, copies of the edition's installer
// with a resource added where none belongs, each run silently. A resource
// at a payload row without content (which the payload step would otherwise
// have installed in place of the empty file) and one at an id no row names
// are each refused with their "damaged" line, having changed and started
// nothing. The control: a copy the same editor rewrote with a resource's own
// bytes installs, so the refusals are the added resources', not the edit's.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "machine_snapshot.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "resource_damage.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/traced_run.h"

namespace {

using namespace testing_support;

constexpr long kExitCode = 2;
constexpr wchar_t kInstallDir[] = L"C:\\zkgames\\edited";
// 29 bytes, as a hand-made file an editor might add.
const std::string kAdded = "route_1=10.0.0.1,proxy\r\nend\r\n";

struct Addition {
    std::string what;
    const wchar_t* type;
    WORD id;
    std::wstring traced;  // the damaged line's "<word> <id>"
};

std::vector<Addition> Additions()
{
    std::vector<Addition> rows;
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        const WORD id = static_cast<WORD>(kPayloadFirstId + i);
        if (!g_manifest.PayloadCarried[i])
            rows.push_back({"at the row without content " + std::string(g_manifest.PayloadNames[i]), L"IZK", id,
                            L"payload " + std::to_wstring(id)});
    }
    const WORD past = static_cast<WORD>(kPayloadFirstId + g_manifest.PayloadCount);
    rows.push_back({"at the id after the last row", L"IZK", past, L"payload " + std::to_wstring(past)});
    rows.push_back({"a skin image no row names", L"PNG", 299, L"skin-image 299"});
    return rows;
}

class EditedInstaller : public resource_damage::DamagedCopies {
protected:
    static TracedRun Install(const std::wstring& installer)
    {
        return RunTraced(L"\"" + installer + L"\" /s x \"" + kInstallDir + L"\" 0 0");
    }
};

TEST_F(EditedInstaller, AResourceAddedWhereNoneBelongsIsRefused)
{
    const std::vector<Addition> additions = Additions();
    ASSERT_GE(additions.size(), 4u) << "each edition has two rows without content";
    const MachineSnapshot before = Machine();
    for (const Addition& a : additions) {
        SCOPED_TRACE(a.what);
        TracedRun run = Install(WriteEditedCopy(a.type, a.id, kAdded));
        EXPECT_EQ(run.exitCode, kExitCode);
        EXPECT_TRUE(run.allEnded);
        EXPECT_EQ(TracedItems(run, ZK_INSTALL_TRACE_WORD_W, L"damaged"), std::vector<std::wstring>{a.traced});
        EXPECT_TRUE(TracedItems(run, ZK_INSTALL_TRACE_WORD_W, L"start-report").empty());
        ExpectMachineAsBefore(before);
        EXPECT_FALSE(DirectoryExists(kInstallDir));
    }

    // The control: the editor puts the report tool's own bytes back in its place.
    std::string tool;
    {
        HMODULE installer = LoadLibraryExW(InstallerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(installer, nullptr);
        HRSRC found = FindResourceW(installer, MAKEINTRESOURCEW(3001), L"EXE");
        ASSERT_NE(found, nullptr);
        tool.assign(static_cast<const char*>(LockResource(LoadResource(installer, found))), SizeofResource(installer, found));
        FreeLibrary(installer);
    }
    TracedRun run = Install(WriteEditedCopy(L"EXE", 3001, tool));
    EXPECT_EQ(run.exitCode, kExitCode);
    EXPECT_TRUE(TracedItems(run, ZK_INSTALL_TRACE_WORD_W, L"damaged").empty());
    EXPECT_EQ(TracedItems(run, ZK_INSTALL_TRACE_WORD_W, L"start-report").size(), 1u);
    EXPECT_TRUE(FileExists(std::wstring(kInstallDir) + L"\\" ZK_CLIENT_FILE_W));
    // Each row without content was installed as an empty file.
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        if (g_manifest.PayloadCarried[i])
            continue;
        std::wstring name = std::wstring(kInstallDir) + L"\\";
        for (const char* c = g_manifest.PayloadNames[i]; *c; ++c)
            name += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(name, bytes)) << g_manifest.PayloadNames[i];
        EXPECT_TRUE(bytes.empty()) << g_manifest.PayloadNames[i];
    }
}

}  // namespace
