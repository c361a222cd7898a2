#include "engine/usage_report.h"

#include <windows.h>

#include "base/cp936.h"
#include "base/run_command.h"
#include "base/scoped_handle.h"
#include "engine/payload.h"
#include "engine/private_temp_folder.h"

namespace {

constexpr WORD kReportToolId = 3001;
constexpr wchar_t kReportToolType[] = L"EXE";
constexpr char kReportPrefix[] = "Ver";

// The tool's path quoted, so a temporary directory with spaces still names one file.
std::string ReportCommandLine(const std::string& toolPath, const std::string& argument)
{
    return "\"" + toolPath + "\" " + argument;
}

}  // namespace

void SendUsageReport(const char* argument)
{
    std::string folder = CreatePrivateTempFolder(kReportPrefix);
    if (folder.empty())
        return;  // the report is lost rather than run from a place others can change
    ScopedHandle held(HoldFolder(folder));
    char tool[MAX_PATH];
    bool copied = held.valid() && GetTempFileNameA(folder.c_str(), kReportPrefix, 0, tool) != 0;
    if (copied) {
        PayloadWriter(kReportToolId, kReportToolType, Cp936ToWide(tool).c_str());  // an empty copy fails to start
        DeleteAtNextStart(tool);
    }
    DeleteAtNextStart(folder);  // after its file: deletions at start run in the order they were asked for
    if (copied)
        RunCommandNarrow(ReportCommandLine(tool, argument).c_str());
}
