#pragma once
// How a run ended, said once as the last line of its trace and of its run
// log, for an admin to read without a debugger:
//   "<trace word> <seconds> outcome <word>[ <details>]"
// with the word one of
//   ok                              everything the run was to do is done
//   refused <reason>                the folder or the command line, before any work
//   damaged <kind> <id>             a carried resource, before any work
//   no-space <needed> <free>        bytes, on the install's drive, before any work
//   in-use <file>                   a file another program holds, before any work
//   incomplete <count> <first item> the run went through, but that many things are not done
//   busy                            another run of the same program was at work
//   cancelled                       the user said no
#include <cstdint>
#include <string>

// The outcome line; only the first call of a run counts, so an end that
// says nothing more specific (a wizard closed) cannot hide an earlier one.
void TraceOutcome(const wchar_t* program, const std::wstring& outcome);
bool OutcomeSaid();

// Something a complete run needs and this run could not do (a payload file,
// the uninstall data, a registry value, a command's start; a file the
// uninstall could neither remove nor schedule), noted as it happens, from
// any thread.
void NoteUnfinished(const std::wstring& item);
struct Unfinished {
    size_t count = 0;
    std::wstring first;  // the first noted
};
Unfinished UnfinishedSoFar();

// "ok" when nothing is unfinished, else "incomplete <count> <first item>".
std::wstring CompletionOutcome(const Unfinished& unfinished);
// "refused <reason>": the reason's word first, then what it names
// ("switch /D=C:\\Games", "protected C:\\windows").
std::wstring RefusedOutcome(const std::wstring& reason);
std::wstring NoSpaceOutcome(uint64_t neededBytes, uint64_t freeBytes);
