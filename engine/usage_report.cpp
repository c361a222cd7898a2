#include "engine/usage_report.h"

#include <windows.h>

#include "base/run_command.h"
#include "base/scoped_handle.h"
#include "engine/payload.h"
#include "engine/private_temp_folder.h"

namespace {

constexpr WORD kReportToolId = 3001;
constexpr wchar_t kReportToolType[] = L"EXE";
constexpr wchar_t kReportPrefix[] = L"Ver";

}  // namespace

void SendUsageReport(const char* argument)
{
    std::wstring folder = CreatePrivateTempFolder(kReportPrefix);
    if (folder.empty())
        return;  // the report is lost rather than run from a place others can change
    ScopedHandle held(HoldFolder(folder));
    wchar_t tool[MAX_PATH];
    bool copied = held.valid() && GetTempFileNameW(folder.c_str(), kReportPrefix, 0, tool) != 0;
    if (copied) {
        PayloadWriter(kReportToolId, kReportToolType, tool);  // an empty copy fails to start
        DeleteAtNextStart(tool);
    }
    DeleteAtNextStart(folder);  // after its file: deletions at start run in the order they were asked for
    if (copied)
        RunCommandNarrow(tool, argument);
}
