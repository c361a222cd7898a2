// What a silent install leaves to be read later: uninstall.dat, install.log,
// and the start report sent through a copy of the embedded report tool.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "edition_under_test.h"
#include "installed_system.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/scratch_test.h"
#include "support/standin_records.h"

namespace {

using namespace testing_support;

// The damaged-installer tests expect 2 of refused runs as well, so the code alone does not show an
// install; each test here also looks at what the run left.
constexpr long kInstallerExitCode = 2;
const wchar_t kLog[] = L"C:\\Windows\\install.log";

// Cuts each wide character to one char, so it holds only for ASCII paths.
std::string Narrow(const std::wstring& ascii)
{
    return std::string(ascii.begin(), ascii.end());
}

// The log's lines; false when one of them does not end in CR LF.
bool CrLfLines(const std::string& text, std::vector<std::string>& lines)
{
    size_t start = 0;
    // For "a\r\nb\r\n" the line feeds are at 2 and 5: "a" and "b" are stored without their CR, and
    // start ends at 6, the size.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        // The first half keeps text[end - 1] from reading before the text when it opens with a
        // line feed.
        if (end == start || text[end - 1] != '\r')
            return false;
        lines.push_back(text.substr(start, end - 1 - start));
    }
    // Text after the last line feed leaves start short of the size. Empty text passes with no
    // lines, so the caller checks the count itself.
    return start == text.size();
}

class InstallRecords : public ScratchTest {
protected:
    InstallRecords() : ScratchTest(L"records") {}
};

TEST_F(InstallRecords, LeaveTheUninstallRecordAndALogStartedAfresh)
{
    // A file where the payload needs the folder "config": each of its files
    // fails at that folder during extraction, and the failure is logged then.
    WriteFileBytes(dir_ + L"\\config", "not a folder");
    WriteFileBytes(kLog, "a line of an earlier run\r\n");

    ASSERT_EQ(RunInstaller(L"/S x " + dir_ + L" 0 0"), kInstallerExitCode);

    EXPECT_TRUE(FileExists(dir_ + L"\\" ZK_CLIENT_FILE_W));
    EXPECT_TRUE(FileExists(dir_ + L"\\config")) << "the blocking file stays, so config's files failed";
    std::string record;
    ASSERT_TRUE(ReadFileBytes(dir_ + L"\\uninstall.dat", record));
    // Checked apart from the bytes, so that a wrong length is reported as a number.
    EXPECT_EQ(record.size(), 832u);
    EXPECT_TRUE(record == EditionUninstallData());

    std::vector<std::string> lines;
    ASSERT_TRUE(CrLfLines(ReadFileOrEmpty(kLog), lines)) << "every line ends in CR LF";
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], Narrow(dir_) + "\\uninstall.dat");
    EXPECT_EQ(lines[1], "create file succeed");
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("config   "), std::string::npos) << "the directory failure was logged before the restart";
        EXPECT_EQ(line.find("earlier run"), std::string::npos);
    }
}

TEST_F(InstallRecords, SendTheStartReportThroughAFreshCopyOfTheReportTool)
{
    // The space in the name makes the quotes around the copy's path matter.
    std::wstring temp = FreshDirectory(L"report temp");
    // Set before the run because the installer inherits it, and Windows looks at TMP first for the
    // temporary directory.
    ScopedEnvironment tmp(L"TMP", temp);
    ASSERT_EQ(RunInstaller(L"/S x " + dir_ + L" 0 0"), kInstallerExitCode);

    std::vector<StandInRecord> reports;
    for (const StandInRecord& r : standIns_->Records())
        if (r.program.compare(0, 3, L"Ver") == 0)
            reports.push_back(r);
    ASSERT_EQ(reports.size(), 1u) << "one report in a silent run";
    const std::wstring& line = reports[0].commandLine;
    std::wstring prefix = L"\"" + temp + L"\\Ver";
    EXPECT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
    std::wstring tail = L"\\" + reports[0].program + L"\" " + std::wstring(edition_under_test::kStartInstallReport);
    // Keeps the subtraction below from wrapping round on a short command line.
    ASSERT_GT(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << "the copy, quoted, and the argument";
    // What is left between the two: from "T\Ver1A\Ver1A.exe" the prefix takes up to the first Ver,
    // the tail starts at the second backslash, and 1A remains.
    std::wstring folder = line.substr(prefix.size(), line.size() - tail.size() - prefix.size());
    EXPECT_EQ(folder.find(L'\\'), std::wstring::npos) << "a folder of its own in the temporary directory: " << line;
    RemoveTree(temp);
}

}  // namespace
