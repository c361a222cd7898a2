#pragma once
// The run's start report. It leaves on a thread of its own once every
// condition it waits for is met, so that copying and starting the report tool
// never holds the main page back; every later report and every end of the
// wizard waits for it, so that it is neither lost nor overtaken.
#include <windows.h>

namespace pages {

// What the start report waits for, one bit each.
enum StartReportCondition : unsigned {
    // the main page is visible, something else reached the user first, or the page will not come at all
    kPageAppeared = 1u << 0,
    // the carried resources passed their check: a damaged installer starts no program
    kResourcesIntact = 1u << 1,
};
// Every condition the report needs before it leaves.
constexpr unsigned kStartReportNeeds = kPageAppeared | kResourcesIntact;

// How long an exit or a later report waits for the start report at most.
constexpr DWORD kStartReportBoundMs = 5000;

class StartReport {
public:
    using Send = void (*)(const char* argument);

    StartReport(unsigned needs, Send send, const char* argument);
    StartReport(const StartReport&) = delete;
    StartReport& operator=(const StartReport&) = delete;

    // From any thread. Once every needed condition has been met, the report
    // leaves on a thread of its own (on this one when no thread can be made);
    // it leaves once.
    void Meet(unsigned conditions);
    // Waits until the report has gone out (its tool started and given its
    // usual wait), at most boundMs. False when it has not.
    bool Await(DWORD boundMs) const;
    // The report will never leave (the run ends before it may): from now on
    // nothing sends it, and Await returns at once. Does nothing once it has
    // started to leave.
    void Withdraw();

private:
    static DWORD WINAPI SendOnItsThread(LPVOID self);

    const unsigned needs_;
    const Send send_;
    const char* const argument_;
    LONG met_ = 0;
    LONG leaving_ = 0;
    HANDLE sent_;  // manual reset: set once the report has gone out
};

// The process-wide start report: StartInstallReport through the report tool,
// once kStartReportNeeds are met. Never destroyed: its thread may still be
// sending when the process ends after the bound.
StartReport& TheStartReport();

// A report after the start (cancel, quick install): sent once the start
// report has gone out, or once the bound has passed.
void SendLaterReport(const char* argument);
// The same over any start report and sender.
void SendAfterStartReport(const StartReport& start, StartReport::Send send, const char* argument, DWORD boundMs);

}  // namespace pages
