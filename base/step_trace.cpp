#include "base/step_trace.h"

#include <windows.h>

#include <cwchar>

std::wstring StepTraceLine(const wchar_t* program, double seconds, const std::wstring& step)
{
    wchar_t stamp[32];
    std::swprintf(stamp, 32, L" %.6f ", seconds);
    return program + (stamp + step) + L"\n";
}

void TraceLine(const wchar_t* program, const std::wstring& step)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    double seconds = static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
    OutputDebugStringW(StepTraceLine(program, seconds, step).c_str());
}

void TraceStep(const wchar_t* step)
{
    TraceLine(L"zelkor-install", step);
}
