#include "base/step_trace.h"

#include <windows.h>

#include <cwchar>

void TraceStep(const wchar_t* step)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    wchar_t line[160];
    std::swprintf(line, 160, L"zelkor-install %.6f %ls\n",
                  static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart), step);
    OutputDebugStringW(line);
}
