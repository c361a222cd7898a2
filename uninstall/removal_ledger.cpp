/*
 * Traces what happens to each item and keeps what later steps ask about. Scheduled and left items
 * are stored, so that folder removal can look up a folder's entries, while removed items are only
 * traced. A scheduled item sets restartNeeded and a failed one sets failed; nothing here clears
 * either flag.
 */
#include "uninstall/removal_ledger.h"

#include <algorithm>

#include "base/run_outcome.h"
#include "base/same_name.h"
#include "base/step_trace.h"
#include "product/product_names.h"

namespace {

constexpr wchar_t kProgramWord[] = ZK_UNINSTALL_TRACE_WORD_W;

// Letter case aside: a file the install wrote over keeps the case it had on disk
// ("Config\\Area.txt"), while the ledger names it as the payload list does.
bool Contains(const std::vector<std::wstring>& items, const std::wstring& item)
{
    return std::any_of(items.begin(), items.end(), [&](const std::wstring& known) { return SameName(known, item); });
}

}  // namespace

void RemovalLedger::Step(const std::wstring& step)
{
    TraceLine(kProgramWord, step);
}

void RemovalLedger::Removed(const std::wstring& item)
{
    TraceLine(kProgramWord, L"removed " + item);
}

void RemovalLedger::Scheduled(const std::wstring& item)
{
    scheduled_.push_back(item);
    outcome_.restartNeeded = true;
    TraceLine(kProgramWord, L"removed-at-restart " + item);
}

void RemovalLedger::Left(const std::wstring& item, const std::wstring& why)
{
    // The outcome stays untouched: an item left is neither a failure nor a reason to restart.
    left_.push_back(item);
    TraceLine(kProgramWord, L"left " + item + L" (" + why + L")");
}

void RemovalLedger::Failed(const wchar_t* what, const std::wstring& item, unsigned long error)
{
    outcome_.failed = true;
    TraceLine(kProgramWord, FailureTraceText(what, item, error));
    // Noted without the error code: "remove" and "C:\a" become "remove C:\a".
    NoteUnfinished(std::wstring(what) + L" " + item);
}

bool RemovalLedger::IsScheduled(const std::wstring& item) const
{
    return Contains(scheduled_, item);
}

bool RemovalLedger::IsLeft(const std::wstring& item) const
{
    return Contains(left_, item);
}
