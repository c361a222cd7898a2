#pragma once
// Usage reports, sent through a fresh copy of the report tool embedded in the
// installer (resource 3001 of type "EXE").
//
// The tool runs with the installer's administrator rights. A copy in a folder
// that the user's other programs can write could be swapped between the write
// and the start, so each copy goes into a fresh folder of its own inside the
// temporary directory, which only Administrators and SYSTEM may change. The
// copy keeps the "Ver" prefix and a name of its own; file and folder are
// marked for deletion at the next start of the system.
#include <string>

// Runs a fresh copy of the tool with the argument (channel/version/code, a
// space, a word); waits up to 1000 ms. A report that cannot be made is lost
// without a message.
void SendUsageReport(const char* argument);

// "<path>" argument: the tool's path quoted, so a temporary directory with
// spaces still names one file.
std::string ReportCommandLine(const std::string& toolPath, const std::string& argument);
// The folder for one report: the temporary directory (ending in '\\'), "Ver"
// and the number in hexadecimal.
std::string ReportFolderName(const std::string& tempDirectory, unsigned number);
// The access list of that folder and what is created in it, in the platform's
// descriptor language: full control for SYSTEM and Administrators, nobody
// else, nothing inherited from the temporary directory.
extern const char kReportFolderSecurity[];
