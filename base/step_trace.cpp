#include "base/step_trace.h"

#include <windows.h>

#include <cwchar>

#include "base/run_log.h"
#include "product/product_names.h"

namespace {

double SecondsSinceBoot()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    // Divides as doubles to keep the fraction: 25,000,000 ticks at 10,000,000 a second give 2.5.
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Trace(const std::wstring& text)
{
    TraceLine(ZK_INSTALL_TRACE_WORD_W, text);
}

}  // namespace

void TraceLine(const wchar_t* program, const std::wstring& text)
{
    DebugOutputLine(StepTraceLine(SecondsSinceBoot(), text, program));
}

std::wstring StepTraceLine(double seconds, const std::wstring& text, const wchar_t* program)
{
    wchar_t stamp[32];
    std::swprintf(stamp, 32, L"%.6f", seconds);
    return std::wstring(program) + L" " + stamp + L" " + text + L"\n";
}

std::wstring FailureTraceText(const wchar_t* what, const std::wstring& detail, unsigned long error)
{
    wchar_t code[16];
    // Error 5 prints as "5", and 0x80070005 keeps its eight hexadecimal digits.
    std::swprintf(code, 16, error < 0x10000 ? L"%lu" : L"0x%08lX", error);
    return std::wstring(what) + L" failed " + detail + L" error " + code;
}

void TraceStep(const wchar_t* step)
{
    Trace(step);
}

void TraceFailure(const wchar_t* what, const std::wstring& detail, unsigned long error)
{
    Trace(FailureTraceText(what, detail, error));
}
