/*
 * Sends the start report at most once, when all needed conditions are met, and makes later reports
 * wait for it within a bound. Meet and Withdraw compete for leaving_: the first to set it decides
 * whether the report goes out. The event sent_ stays set from then on, so every later wait ends at
 * once.
 */
#include "pages/start_report.h"

#include "base/scoped_handle.h"
#include "engine/usage_report.h"
#include "manifest/install_manifest.h"

namespace pages {

StartReport::StartReport(unsigned needs, Send send, const char* argument)
    : needs_(needs), send_(send), argument_(argument), sent_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

void StartReport::Meet(unsigned conditions)
{
    // InterlockedOr returns the bits from before the call, so the new ones are added again. With
    // needs 3, Meet(1) and then Meet(2) gives 1 | 2 = 3, and the second call sends.
    const unsigned met = static_cast<unsigned>(InterlockedOr(&met_, static_cast<LONG>(conditions))) | conditions;
    if ((met & needs_) != needs_ || InterlockedExchange(&leaving_, 1) != 0)
        return;
    ScopedHandle thread(CreateThread(nullptr, 0, SendOnItsThread, this, 0, nullptr));  // Await waits on the event
    // Without a thread the caller sends the report itself and is held up meanwhile.
    if (!thread.valid())
        SendOnItsThread(this);
}

bool StartReport::Await(DWORD boundMs) const
{
    return sent_ && WaitForSingleObject(sent_, boundMs) == WAIT_OBJECT_0;
}

void StartReport::Withdraw()
{
    // Releases waiters although nothing was sent.
    if (InterlockedExchange(&leaving_, 1) == 0 && sent_)
        SetEvent(sent_);
}

DWORD WINAPI StartReport::SendOnItsThread(LPVOID param)
{
    auto* self = static_cast<StartReport*>(param);
    self->send_(self->argument_);
    if (self->sent_)
        SetEvent(self->sent_);
    return 0;
}

StartReport& TheStartReport()
{
    // Never deleted, so a thread still sending at process exit keeps a valid object.
    static StartReport* const report =
        new StartReport(kStartReportNeeds, SendUsageReport, g_manifest.StartInstallReport);
    return *report;
}

void SendLaterReport(const char* argument)
{
    SendAfterStartReport(TheStartReport(), SendUsageReport, argument, kStartReportBoundMs);
}

void SendAfterStartReport(const StartReport& start, StartReport::Send send, const char* argument, DWORD boundMs)
{
    start.Await(boundMs);  // past the bound the later report goes out all the same
    send(argument);
}

}  // namespace pages
