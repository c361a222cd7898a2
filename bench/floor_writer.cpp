// The floor for this installer's format: writes every payload file of the
// edition straight from its own mapped resources, one CreateFileW and one
// WriteFile per file, and does nothing else. It carries the installer's
// resources and is linked with the same file alignment, so no installer can
// write the payload faster on the same machine.
//   floor_writer.exe [--check | --copy] <target directory>
// With --check it first does the least a check of the payload can do: one
// XXH3 digest of each payload resource, as mapped, before the writes. That
// first read also brings the mapped pages in, which the writes of a run
// without it pay for instead.
// With --copy it writes from a private copy of the payload, as a program
// that reads or unpacks its payload into memory would: the control of the
// bench's memory measure, which must see that copy.
// Each part is bracketed by lines on the debugger output ("resource-check",
// "payload", "done"), in the installer's own trace format, so the bench reads
// them alike. Exit code 0 when every file was written, 1 otherwise.
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "base/step_trace.h"
#include "manifest/install_manifest.h"

namespace {

std::wstring WideFromCp936(const std::string& text)
{
    int n = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// Every directory the payload needs below the root, parents before children
// (a parent sorts before any path that extends it).
std::vector<std::wstring> PayloadDirectories(const std::wstring& root)
{
    std::set<std::string> prefixes;
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        std::string name = g_manifest.PayloadNames[i];
        for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            prefixes.insert(name.substr(0, slash));
    }
    std::vector<std::wstring> directories{root};
    for (const std::string& prefix : prefixes)
        directories.push_back(root + L"\\" + WideFromCp936(prefix));
    return directories;
}

const void* PayloadBytes(int index, DWORD& size)
{
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(kPayloadFirstId + index), kPayloadResourceType);
    size = resource ? SizeofResource(nullptr, resource) : 0;
    return resource ? LockResource(LoadResource(nullptr, resource)) : nullptr;
}

using PrivateCopies = std::vector<std::vector<char>>;

// Every payload file copied into memory of the process's own (--copy); an
// absent resource is copied as an empty one.
PrivateCopies CopiesOfEveryPayloadFile()
{
    PrivateCopies copies;
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        DWORD size = 0;
        const char* bytes = static_cast<const char*>(PayloadBytes(i, size));
        copies.emplace_back(bytes, bytes ? bytes + size : bytes);
    }
    return copies;
}

// An absent resource leaves an empty file, as the installer does. Without
// copies the bytes are looked up here, inside the timed writes, as the
// installer's payload step looks them up.
bool WritePayloadFile(int index, const PrivateCopies& copies, const std::wstring& path)
{
    DWORD size = 0;
    const void* bytes = nullptr;
    if (copies.empty()) {
        bytes = PayloadBytes(index, size);
    } else {
        bytes = copies[index].data();
        size = static_cast<DWORD>(copies[index].size());
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    bool written = size == 0 || (bytes && WriteFile(file, bytes, size, &done, nullptr) && done == size);
    CloseHandle(file);
    return written;
}

// Where the digests go, so that no compiler drops their work.
volatile uint64_t g_digests;

uint64_t DigestOfEveryPayloadFile()
{
    uint64_t all = 0;
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        DWORD size = 0;
        if (const void* bytes = PayloadBytes(i, size))
            all ^= XXH3_64bits(bytes, size);
    }
    return all;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring option = __argc == 3 ? __wargv[1] : L"";
    const bool check = option == L"--check", copy = option == L"--copy";
    if (__argc != 2 && !check && !copy)
        return 1;
    const std::wstring root = __wargv[__argc - 1];

    // Paths are made before the clock starts: the floor counts only the writing.
    std::vector<std::wstring> directories = PayloadDirectories(root);
    std::vector<std::wstring> files;
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        std::wstring name = WideFromCp936(g_manifest.PayloadNames[i]);
        for (wchar_t& c : name)
            c = c == L'/' ? L'\\' : c;
        files.push_back(root + L"\\" + name);
    }

    if (check) {
        TraceStep(L"resource-check");
        g_digests = DigestOfEveryPayloadFile();
    }
    const PrivateCopies copies = copy ? CopiesOfEveryPayloadFile() : PrivateCopies();
    TraceStep(L"payload");
    for (const std::wstring& directory : directories)
        CreateDirectoryW(directory.c_str(), nullptr);  // one that exists already is fine; a missing one fails the write
    bool all = true;
    for (int i = 0; i < g_manifest.PayloadCount; ++i)
        all = WritePayloadFile(i, copies, files[i]) && all;
    TraceStep(L"done");
    return all ? 0 : 1;
}
