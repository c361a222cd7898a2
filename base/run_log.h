#pragma once
// Each run's own log: every line the run sends to the debugger output also
// goes to a file of its own in the temporary folder of the account that runs
// it, "<trace word>-<local time>-<process id>.log", so an admin who started
// the run from a management tool (which captures no debugger output) can read
// afterwards what it did and how it ended.
//
// The file is UTF-8 with a byte order mark (Notepad then reads the Chinese
// paths right on every Windows) and CR LF line ends. It is made new, never
// over an existing name (a name taken makes it take the next attempt's), and
// never through a link: the temporary folder must lead where its name says,
// and is held open against a move while the file is made. A run that cannot
// make its log still runs; its trace says why.
#include <windows.h>

#include <string>

// Starts the process's run log; called once, first thing. Empty when the
// log is made (later calls keep it), otherwise why there is none, for the trace.
std::wstring StartRunLog(const wchar_t* traceWord);
// The log's path; empty when there is none.
std::wstring RunLogPath();

// One line (ending in "\n") to the debugger output and to the run log.
void DebugOutputLine(const std::wstring& line);

// "<trace word>-YYYYMMDD-HHMMSS-<process id>.log"; a later attempt, when
// that name is taken, "<trace word>-YYYYMMDD-HHMMSS.<attempt>-<process id>.log".
std::wstring RunLogName(const wchar_t* traceWord, const SYSTEMTIME& localTime, DWORD processId, unsigned attempt);
// A line as the file holds it: UTF-8, each "\n" written as CR LF, and a
// CR LF added when the line has none at its end (the joined command line).
std::string RunLogBytes(const std::wstring& line);
// Whether a folder's final path (as FinalFolderPath gives it) is where its
// long name says, letter case aside: no link on the way.
bool LeadsWhereNamed(const std::wstring& longName, const std::wstring& finalPath);
