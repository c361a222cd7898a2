// Install-engine operations still to be written; each does nothing yet.
#include "engine/install_dir.h"
#include "engine/launch.h"
#include "engine/payload.h"
#include "engine/uninstall_data.h"

void ResolveInstallDir(Slot&) {}
void ReplaceQuestionMarks(char*) {}
std::wstring NormaliseInstallDir(Slot&) { return {}; }
void RestoreBackslashes(Slot&) {}
bool PayloadWriter(WORD, const wchar_t*, const wchar_t*) { return false; }
bool CreateParentDirectories(const wchar_t*) { return false; }
void DeleteTree(const wchar_t*) {}
float FreeMegabytes(const wchar_t*) { return 0; }
void RunCommandWide(wchar_t*) {}
void RunCommandNarrow(const char*) {}
void LaunchClient(const wchar_t*) {}
void SendUsageReport(const char*) {}
void WriteUninstallData(const std::wstring&) {}
