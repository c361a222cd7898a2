// The floor for this installer's format: writes every payload file of the
// edition straight from its own mapped resources, one CreateFileW and one
// WriteFile per file, and does nothing else. It carries the installer's
// resources and is linked with the same file alignment, so no installer can
// write the payload faster on the same machine.
//   floor_writer.exe <target directory>
// The write is bracketed by two lines on the debugger output ("payload" and
// "done"), in the installer's own trace format, so the bench reads both alike.
// Exit code 0 when every file was written, 1 otherwise.
#include <windows.h>

#include <set>
#include <string>
#include <vector>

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

// An absent resource leaves an empty file, as the installer does.
bool WritePayloadFile(int index, const std::wstring& path)
{
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(kPayloadFirstId + index), kPayloadResourceType);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = true;
    if (resource) {
        DWORD size = SizeofResource(nullptr, resource);
        const void* bytes = LockResource(LoadResource(nullptr, resource));
        DWORD done = 0;
        written = bytes && WriteFile(file, bytes, size, &done, nullptr) && done == size;
    }
    CloseHandle(file);
    return written;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    if (__argc != 2)
        return 1;
    const std::wstring root = __wargv[1];

    // Paths are made before the clock starts: the floor counts only the writing.
    std::vector<std::wstring> directories = PayloadDirectories(root);
    std::vector<std::wstring> files;
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        std::wstring name = WideFromCp936(g_manifest.PayloadNames[i]);
        for (wchar_t& c : name)
            c = c == L'/' ? L'\\' : c;
        files.push_back(root + L"\\" + name);
    }

    TraceStep(L"payload");
    for (const std::wstring& directory : directories)
        CreateDirectoryW(directory.c_str(), nullptr);  // one that exists already is fine; a missing one fails the write
    bool all = true;
    for (int i = 0; i < g_manifest.PayloadCount; ++i)
        all = WritePayloadFile(i, files[i]) && all;
    TraceStep(L"done");
    return all ? 0 : 1;
}
