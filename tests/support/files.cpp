/*
 * Thin wrappers over the standard streams, std::filesystem and Win32 with which tests fill,
 * inspect and clear folders. Reads and listings report trouble through false or an empty result,
 * and removal ignores it.
 */
#include "support/files.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testing_support {

bool ReadFileBytes(const std::wstring& path, std::string& bytes)
{
    // Binary mode keeps line ends and control bytes as they are; bytes is changed only once the
    // file is open.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A missing file and an empty one look the same here; ReadFileBytes tells them apart.
std::string ReadFileOrEmpty(const std::wstring& path)
{
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, closed at the end of the statement, so the file can be opened by
    // others as soon as this returns.
    std::ofstream(std::filesystem::path(path), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    // The failure value has every bit set, the directory bit included, so without the first test a
    // missing path would pass as a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> ListDirectory(const std::wstring& dir)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

std::wstring FreshDirectory(const std::wstring& name)
{
    CreateDirectoryW(L"C:\\zktest", nullptr);
    // CreateDirectoryW fails on an existing folder, so creating it is also the test for being new;
    // the tick count only picks where the numbering starts.
    for (unsigned n = GetTickCount() % 100000;; ++n) {
        std::wstring path = L"C:\\zktest\\" + name + L"-" + std::to_wstring(n);
        if (CreateDirectoryW(path.c_str(), nullptr))
            return path;
    }
}

void RemoveTree(const std::wstring& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(path), ignored);
}

}  // namespace testing_support
