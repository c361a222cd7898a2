#pragma once
// File helpers for tests: whole files as bytes or lines, fresh scratch folders.
#include <string>
#include <vector>

namespace testing_support {

// The whole file; false when it cannot be read.
bool ReadFileBytes(const std::wstring& path, std::string& bytes);
std::string ReadFileOrEmpty(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);
bool DirectoryExists(const std::wstring& path);
// Names of what is directly in a folder, sorted.
std::vector<std::wstring> ListDirectory(const std::wstring& dir);

// A new, empty folder C:\zktest\<name>-<n> that no earlier test used.
std::wstring FreshDirectory(const std::wstring& name);
// Removes a folder with everything below it; silent when it is gone already.
void RemoveTree(const std::wstring& path);

}  // namespace testing_support
