#include "engine/install_space.h"

#include "engine/uninstall_data.h"
#include "engine/worker_paths.h"

namespace {

uint64_t Clusters(uint64_t bytes, uint64_t clusterBytes)
{
    return (bytes + clusterBytes - 1) / clusterBytes;
}

uint64_t ExistingSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

uint64_t ResourceSize(HMODULE module, WORD id)
{
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), kPayloadResourceType);
    return resource ? SizeofResource(module, resource) : 0;
}

// The directory itself when it exists, else its nearest existing parent.
std::wstring NearestExistingFolder(std::wstring dir)
{
    for (;;) {
        DWORD attributes = GetFileAttributesW(dir.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return dir;
        size_t slash = dir.find_last_of(L"\\/");
        if (slash == std::wstring::npos)
            return {};
        dir = dir.substr(0, slash + (slash == 2 && dir[1] == L':' ? 1 : 0));  // "X:\" stays a root
        if (dir.size() == 3 && GetFileAttributesW(dir.c_str()) == INVALID_FILE_ATTRIBUTES)
            return {};
    }
}

}  // namespace

uint64_t BytesNeeded(const std::vector<FileSpace>& files, uint64_t clusterBytes)
{
    if (clusterBytes == 0)
        clusterBytes = 1;
    uint64_t needed = 0;
    for (const FileSpace& file : files) {
        const uint64_t fresh = Clusters(file.newBytes, clusterBytes), old = Clusters(file.existingBytes, clusterBytes);
        if (fresh > old)
            needed += (fresh - old) * clusterBytes;
    }
    return needed;
}

InstallSpace InstallSpaceFor(const InstallManifest& m, HMODULE module, const std::wstring& dir)
{
    InstallSpace space;
    const std::wstring folder = NearestExistingFolder(dir);
    wchar_t volume[MAX_PATH];
    ULARGE_INTEGER available;
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (folder.empty() || !GetVolumePathNameW(folder.c_str(), volume, MAX_PATH) ||
        !GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) ||
        !GetDiskFreeSpaceW(volume, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        return space;  // unknown: the run goes on, and a full drive shows as an incomplete install
    std::vector<FileSpace> files;
    const std::vector<std::wstring> paths = PayloadFilePaths(m, dir);
    for (size_t i = 0; i < paths.size(); ++i)
        files.push_back({ResourceSize(module, static_cast<WORD>(kPayloadFirstId + i)), ExistingSize(paths[i])});
    const std::string record = UninstallRecord(m.ShortcutName, m.DisplayName, m.UninstallLines, m.UninstallLineCount);
    files.push_back({record.size(), ExistingSize(dir + L"\\uninstall.dat")});
    space.needed = BytesNeeded(files, static_cast<uint64_t>(sectorsPerCluster) * bytesPerSector);
    space.free = available.QuadPart;
    space.known = true;
    return space;
}
