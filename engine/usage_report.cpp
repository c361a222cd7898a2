#include "engine/usage_report.h"

#include <windows.h>

#include "base/run_command.h"
#include "engine/payload.h"
#include "engine/private_temp_folder.h"

namespace {

constexpr WORD kReportToolId = 3001;
constexpr wchar_t kReportToolType[] = L"EXE";
constexpr wchar_t kReportPrefix[] = L"Ver";

}  // namespace

void SendUsageReport(const char* argument)
{
    const PrivateTempFolder held(kReportPrefix);  // held until the tool has run
    if (!held.valid())
        return;  // the report is lost rather than run from a place others can change
    const std::wstring& folder = held.path();
    wchar_t tool[MAX_PATH];
    bool copied = GetTempFileNameW(folder.c_str(), kReportPrefix, 0, tool) != 0;
    if (copied) {
        PayloadWriter(kReportToolId, kReportToolType, tool);  // an empty copy fails to start
        DeleteAtNextStart(tool);
    }
    DeleteAtNextStart(folder);  // after its file: deletions at start run in the order they were asked for
    if (copied)
        RunCommandNarrow(tool, argument);
}
