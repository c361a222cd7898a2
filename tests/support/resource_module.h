#pragma once
// A module with resources a test chose: a copy of the test program with the
// given resources added or replaced, loaded as a data file. Code that reads
// resources from a module handle reads these.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class ResourceModule {
public:
    ResourceModule() = default;
    ~ResourceModule();
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    // type: a name, or a number (MAKEINTRESOURCE).
    void Add(const wchar_t* type, WORD id, std::string bytes);
    // Writes the copy and loads it; null on failure.
    HMODULE Build();
    HMODULE Handle() const { return module_; }

private:
    struct Entry {
        std::wstring type;
        WORD id;
        std::string bytes;
    };
    std::vector<Entry> entries_;
    std::wstring path_;
    HMODULE module_ = nullptr;
};

}  // namespace testing_support
