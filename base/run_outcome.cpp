#include "base/run_outcome.h"

#include <windows.h>

#include "base/scoped_lock.h"
#include "base/step_trace.h"

namespace {

SRWLOCK g_lock = SRWLOCK_INIT;
bool g_said = false;
Unfinished g_unfinished;

}  // namespace

void TraceOutcome(const wchar_t* program, const std::wstring& outcome)
{
    {
        ScopedLock hold(g_lock);
        if (g_said)
            return;
        g_said = true;
    }
    TraceLine(program, L"outcome " + outcome);
}

bool OutcomeSaid()
{
    ScopedLock hold(g_lock);
    return g_said;
}

void NoteUnfinished(const std::wstring& item)
{
    ScopedLock hold(g_lock);
    if (g_unfinished.count++ == 0)
        g_unfinished.first = item;
}

Unfinished UnfinishedSoFar()
{
    ScopedLock hold(g_lock);
    return g_unfinished;
}

std::wstring CompletionOutcome(const Unfinished& unfinished)
{
    if (unfinished.count == 0)
        return L"ok";
    return L"incomplete " + std::to_wstring(unfinished.count) + L" " + unfinished.first;
}

std::wstring RefusedOutcome(const std::wstring& reason)
{
    return L"refused " + (reason.empty() ? std::wstring(L"unknown") : reason);
}

std::wstring NoSpaceOutcome(uint64_t neededBytes, uint64_t freeBytes)
{
    return L"no-space " + std::to_wstring(neededBytes) + L" " + std::to_wstring(freeBytes);
}
