/*
 * Notes the size of install.log when constructed and returns what lies beyond it, so it has to
 * exist before the action under test runs.
 */
#pragma once
// The bytes a test's actions append to install.log.
#include <string>

#include "base/install_log.h"
#include "support/files.h"

class InstallLogTail {
public:
    InstallLogTail() : start_(Current().size()) {}
    std::string Appended() const
    {
        std::string all = Current();
        // A log shorter than at the start must have been replaced, so all of it counts as new.
        return all.size() >= start_ ? all.substr(start_) : all;
    }

private:
    static std::string Current() { return testing_support::ReadFileOrEmpty(L"C:\\Windows\\install.log"); }
    size_t start_;
};
