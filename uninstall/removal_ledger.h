#pragma once
// What an uninstall run did and left, item by item: each removal and each
// item left writes one step line to the debugger output
//   "<uninstall trace word> <seconds> <what> <item>"
//   "<uninstall trace word> <seconds> <what> failed <item> error <n>"
// and the outcome gathers what the exit code and the finish notice say.
#include <string>
#include <vector>

#include "uninstall/uninstall_run.h"

class RemovalLedger {
public:
    void Step(const std::wstring& step);                          // a step of the run
    void Removed(const std::wstring& item);                       // "removed"
    void Scheduled(const std::wstring& item);                     // "removed-at-restart"
    void Left(const std::wstring& item, const std::wstring& why);  // "left", then the reason
    // "<what> failed <item> error <n>", with the code of the call that failed.
    void Failed(const wchar_t* what, const std::wstring& item, unsigned long error);

    bool IsScheduled(const std::wstring& item) const;
    bool IsLeft(const std::wstring& item) const;

    UninstallOutcome& Outcome() { return outcome_; }
    const UninstallOutcome& Outcome() const { return outcome_; }
    // Items left because they are not the install's own (a user's files).
    const std::vector<std::wstring>& Left() const { return left_; }

private:
    UninstallOutcome outcome_;
    std::vector<std::wstring> scheduled_;
    std::vector<std::wstring> left_;
};
