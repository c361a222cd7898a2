#pragma once
// What the stand-in programs of the payload recorded (see standins/): one
// record per line of the stand-in log.
#include <string>
#include <vector>
#include "product/product_names.h"

namespace testing_support {

struct StandInRecord {
    std::wstring program;      // its own file name, e.g. ZK_CLIENT_FILE
    std::wstring event;        // "start", "close-main", "close-inner"
    std::wstring directory;    // its current directory
    std::wstring commandLine;  // as it received it
};

std::vector<StandInRecord> ReadStandInLog(const std::wstring& logPath);

// A fresh log for the programs this test starts (sets %ZK_STANDIN_LOG%).
class StandInLog {
public:
    explicit StandInLog(const std::wstring& path);
    ~StandInLog();
    std::vector<StandInRecord> Records() const { return ReadStandInLog(path_); }
    std::vector<StandInRecord> RecordsOf(const std::wstring& program) const;
    // The installer does not wait for the programs it starts last (the
    // client): their records may land after it has ended. Waits up to the
    // timeout for at least `count` records of the program, then returns them.
    std::vector<StandInRecord> AwaitRecordsOf(const std::wstring& program, size_t count, unsigned timeoutMs = 10000) const;

private:
    std::wstring path_;
};

}  // namespace testing_support
