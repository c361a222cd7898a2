#pragma once
// A test that works in a fresh folder of its own and reads what the stand-in
// programs it starts record; the folder goes with everything below it afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/files.h"
#include "support/standin_records.h"

namespace testing_support {

class ScratchTest : public testing::Test {
protected:
    explicit ScratchTest(const wchar_t* name) : name_(name) {}
    void SetUp() override
    {
        dir_ = FreshDirectory(name_);
        standIns_ = std::make_unique<StandInLog>(dir_ + L"-standins.log");
    }
    void TearDown() override
    {
        standIns_.reset();
        RemoveTree(dir_);
    }

    std::wstring dir_;
    std::unique_ptr<StandInLog> standIns_;

private:
    const wchar_t* name_;
};

}  // namespace testing_support
