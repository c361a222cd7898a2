// A damaged installer installs nothing. In a fresh Wine prefix of its own
// (no drive but C:), over an earlier install: copies of the installer under
// test with one resource damaged, each run silently as a deployment script
// would. Each must end with 2 and leave the drive, the registry and the
// install exactly as they were, having started nothing; the undamaged
// installer, run the same way, changes the install and starts its programs.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "machine_snapshot.h"
#include "product/product_names.h"
#include "resource_damage.h"
#include "round_trip.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/standin_records.h"
#include "support/traced_run.h"

namespace {

using namespace testing_support;
using namespace round_trip;

constexpr long kExitCode = 2;
constexpr wchar_t kInstallDir[] = L"C:\\zkgames\\zelkor";
using resource_damage::Change;

struct Damage {
    const char* name;
    const wchar_t* type;    // resource type as the image names it
    const char* payload;    // for "IZK": the payload file, whose row gives the id
    uint16_t id;            // for the other types
    Change change;
    const wchar_t* traced;  // "<what> <id>" of the trace line; the id added for payload files
};

const Damage kDamages[] = {
    {"report tool", L"EXE", nullptr, 3001, Change::InvertMiddleByte, L"report-tool 3001"},
    {"client", L"IZK", ZK_CLIENT_FILE, 0, Change::InvertMiddleByte, L"payload"},
    {"uninstaller", L"IZK", "Uninstall.exe", 0, Change::InvertMiddleByte, L"payload"},
    {"DLL the installer loads", L"IZK", ZK_ENCODER_LIBRARY, 0, Change::InvertMiddleByte, L"payload"},
    {"install command's program", L"IZK", "Tallyfen.exe", 0, Change::InvertMiddleByte, L"payload"},
    {"plain data file, a table", L"IZK", "config/gameroute.txt", 0, Change::InvertMiddleByte, L"payload"},
    {"truncated resource", L"IZK", "config/iprange_cn.txt", 0, Change::CutLastByte, L"payload"},
    {"right size, other bytes", L"IZK", "config/area.txt", 0, Change::RotateBytes, L"payload"},
    {"skin image", L"PNG", nullptr, 201, Change::InvertMiddleByte, L"skin-image 201"},
    {"icon image", resource_damage::kIconImage, nullptr, 1, Change::InvertMiddleByte, L"icon-image 1"},
    {"icon group", resource_damage::kIconGroup, nullptr, 128, Change::InvertMiddleByte, L"icon 128"},
    // Entries whose data is not wholly inside the image: read, they would fault.
    {"data far outside the image", L"IZK", ZK_CLIENT_FILE, 0, Change::DataFarOutside, L"payload"},
    {"data running past the image's end", L"IZK", "Uninstall.exe", 0, Change::DataPastImage, L"payload"},
    {"offset and size wrapping round", L"EXE", nullptr, 3001, Change::SizeWraps, L"report-tool 3001"},
    {"skin image far outside the image", L"PNG", nullptr, 202, Change::DataFarOutside, L"skin-image 202"},
    {"skin image running past the image's end", L"PNG", nullptr, 215, Change::DataPastImage, L"skin-image 215"},
    {"icon image far outside the image", resource_damage::kIconImage, nullptr, 3, Change::DataFarOutside, L"icon-image 3"},
    {"icon image running past the image's end", resource_damage::kIconImage, nullptr, 1, Change::DataPastImage,
     L"icon-image 1"},
    {"icon group far outside the image", resource_damage::kIconGroup, nullptr, 128, Change::DataFarOutside, L"icon 128"},
    {"skin image's offset and size wrapping round", L"PNG", nullptr, 226, Change::SizeWraps, L"skin-image 226"},
};

// Every file of the install with its bytes: the content beside the snapshot's sizes and times.
void AddTree(const std::wstring& folder, std::map<std::wstring, std::string>& tree)
{
    for (const std::wstring& name : ListDirectory(folder)) {
        std::wstring path = folder + L"\\" + name;
        if (DirectoryExists(path))
            AddTree(path, tree);
        else
            tree[path] = ReadFileOrEmpty(path);
    }
}

std::map<std::wstring, std::string> InstallTree()
{
    std::map<std::wstring, std::string> tree;
    AddTree(kInstallDir, tree);
    return tree;
}

// Other bytes of the same size and the same last write time: a change only
// a comparison of contents sees.
void RewriteKeepingSizeAndTime(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    std::string bytes;
    ASSERT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes));
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    ASSERT_GT(bytes.size(), 1u);
    WriteFileBytes(path, bytes.substr(1) + bytes[0]);
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &attributes.ftLastWriteTime));
    CloseHandle(file);
}

class DamagedInstaller : public resource_damage::DamagedCopies {
protected:
    static TracedRun Install(const std::wstring& installer)
    {
        return RunTraced(L"\"" + installer + L"\" /s x \"" + kInstallDir + L"\" 1 1");
    }
};

TEST_F(DamagedInstaller, InstallsNothingStartsNothingAndSaysWhatIsDamaged)
{
    StandInLog standIns(L"C:\\zktest\\standins.log");
    // The client the runs start ends by itself, so each traced run ends with it.
    ScopedEnvironment clientLifetime(L"ZK_CLIENT_LIFETIME_MS", L"500");
    TracedRun earlier = Install(InstallerPath());
    ASSERT_EQ(earlier.exitCode, kExitCode);
    ASSERT_TRUE(earlier.allEnded);
    ASSERT_TRUE(FileExists(std::wstring(kInstallDir) + L"\\" ZK_CLIENT_FILE_W));
    // One file of the earlier install differs from the installer's own: the
    // undamaged installer restores it, which shows the comparison of contents can fail.
    const std::wstring edited = std::wstring(kInstallDir) + L"\\config\\nodes.txt";
    RewriteKeepingSizeAndTime(edited);

    const size_t logged = standIns.Records().size();
    const size_t tallyfenBefore = standIns.RecordsOf(L"Tallyfen.exe").size();
    const std::vector<std::wstring> copiesBefore = ReportToolCopies();
    const MachineSnapshot before = Machine();
    const auto treeBefore = InstallTree();

    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        const uint16_t id = d.payload ? resource_damage::PayloadId(d.payload) : d.id;
        TracedRun run = Install(WriteCopy(d.type, d.payload, d.id, d.change));
        EXPECT_EQ(run.exitCode, kExitCode);
        const std::wstring traced = d.payload ? std::wstring(d.traced) + L" " + std::to_wstring(id) : d.traced;
        EXPECT_EQ(TracedItems(run, ZK_INSTALL_TRACE_WORD_W, L"damaged"), std::vector<std::wstring>{traced});
        EXPECT_EQ(TracedItems(run, ZK_INSTALL_TRACE_WORD_W, L"resource-check").size(), 1u);
        EXPECT_TRUE(TracedItems(run, ZK_INSTALL_TRACE_WORD_W, L"start-report").empty());

        EXPECT_EQ(standIns.Records().size(), logged) << "a program was started";
        EXPECT_EQ(ReportToolCopies(), copiesBefore);
        ExpectMachineAsBefore(before);
        EXPECT_TRUE(InstallTree() == treeBefore) << "the install's files changed";
    }

    // A damaged copy handed a refused directory: the directory's refusal
    // comes first, as in an undamaged run, and the check begun beside it
    // ends the run cleanly (the exit code, not a crash's).
    {
        SCOPED_TRACE("damaged, into a refused directory");
        TracedRun run = RunTraced(L"\"" + WriteCopy(L"EXE", nullptr, 3001, Change::InvertMiddleByte) +
                                  L"\" /s x \"C:\\windows\" 1 1");
        EXPECT_EQ(run.exitCode, kExitCode);
        EXPECT_TRUE(run.allEnded);
        EXPECT_TRUE(TracedItems(run, ZK_INSTALL_TRACE_WORD_W, L"damaged").empty());
        EXPECT_TRUE(TracedItems(run, ZK_INSTALL_TRACE_WORD_W, L"start-report").empty());
        EXPECT_EQ(standIns.Records().size(), logged) << "a program was started";
        ExpectMachineAsBefore(before);
        EXPECT_TRUE(InstallTree() == treeBefore) << "the install's files changed";
    }

    // The positive control: the undamaged installer, run the same way, is seen
    // changing the install and starting its programs.
    TracedRun run = Install(InstallerPath());
    EXPECT_EQ(run.exitCode, kExitCode);
    EXPECT_TRUE(TracedItems(run, ZK_INSTALL_TRACE_WORD_W, L"damaged").empty());
    EXPECT_EQ(TracedItems(run, ZK_INSTALL_TRACE_WORD_W, L"start-report").size(), 1u);
    EXPECT_EQ(standIns.AwaitRecordsOf(ZK_CLIENT_FILE_W, 2).size(), 2u);  // the earlier install's start, and this one's
    EXPECT_GT(standIns.RecordsOf(L"Tallyfen.exe").size(), tallyfenBefore);
    EXPECT_NE(ReportToolCopies(), copiesBefore);
    EXPECT_TRUE(AnyStartsWith(SnapshotDifferences(before, Machine()), L"+ file " + std::wstring(kInstallDir) + L"\\" ZK_CLIENT_FILE_W L" "));
    const auto treeAfter = InstallTree();
    EXPECT_FALSE(treeAfter == treeBefore);
    auto restored = treeAfter.find(edited);
    EXPECT_TRUE(restored != treeAfter.end() && restored->second != treeBefore.at(edited));
}

}  // namespace
