#pragma once
// One line per install step to the debugger output, with a high-resolution
// timestamp, so a slow install can be split into its steps, and one line
// beside them for each thing the install could not do, so a failed install
// shows what went wrong and not only how long each step took:
//   "<install trace word> <seconds since boot, 6 decimals> <step>"
//   "<install trace word> <seconds> <what> failed <detail> error <n>"
// install.log is not touched: its format is read by others. The uninstaller
// writes the same form under its own word. Both words are product names
// (editions/product.json).
#include <string>

#include "product/product_names.h"

void TraceStep(const wchar_t* step);
// what: the kind of thing ("payload", "shortcut", "registry", "sub-sales-id");
// detail: which one (a path, a key and value name); error: the code the failed
// call gave (a Win32 error code or an HRESULT).
void TraceFailure(const wchar_t* what, const std::wstring& detail, unsigned long error);

// A line of the given program's trace.
void TraceLine(const wchar_t* program, const std::wstring& text);

// Every trace line, as it goes out, ending in "\n".
std::wstring StepTraceLine(double seconds, const std::wstring& text, const wchar_t* program = ZK_INSTALL_TRACE_WORD_W);
// "<what> failed <detail> error <n>": Win32 error codes (below 0x10000) in
// decimal, HRESULTs in hexadecimal ("0x80070005"), as Windows' tools show them.
std::wstring FailureTraceText(const wchar_t* what, const std::wstring& detail, unsigned long error);
