#pragma once
// Usage reports, sent through a fresh copy of the report tool embedded in the
// installer (resource 3001 of type "EXE").
//
// The tool runs with the installer's administrator rights, so each copy goes
// into a fresh private folder of its own (engine/private_temp_folder.h). The
// copy keeps the "Ver" prefix and a name of its own; file and folder are
// marked for deletion at the next start of the system.
#include <string>

// Runs a fresh copy of the tool with the argument (channel/version/code, a
// space, a word); waits up to 1000 ms. A report that cannot be made is lost
// without a message.
void SendUsageReport(const char* argument);
