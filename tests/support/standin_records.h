#pragma once
// What the stand-in programs of the payload recorded (see standins/): one
// record per line of the stand-in log.
#include <string>
#include <vector>

namespace testing_support {

struct StandInRecord {
    std::wstring program;      // its own file name, e.g. "zelkor.exe"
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

private:
    std::wstring path_;
};

}  // namespace testing_support
