#include "system/sub_sales_id.h"

#include <windows.h>
#include <share.h>

#include <cstdio>

#include "base/cp936.h"
#include "base/link_check.h"
#include "base/path_exists.h"
#include "base/step_trace.h"
#include "base/system_library.h"
#include "product/product_names.h"
#include "system/encoder_export.h"

namespace {

using EncodeFn = EncoderExportFn*;

constexpr DWORD kLongPathUnits = 32768;

// Just after the path's last separator. A 0x5C byte that is the second byte
// of a double-byte character is part of a file name, not a separator.
size_t FileNameStart(const std::string& path)
{
    for (size_t i = path.rfind('\\'); i != std::string::npos; i = i ? path.rfind('\\', i - 1) : std::string::npos)
        if (!IsCp936SecondByte(path, i))
            return i + 1;
    return 0;
}

bool InstallerPath(std::string& path)
{
    wchar_t started[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, started, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return false;  // a cut path would yield a wrong ID
    return LongInstallerPath(std::wstring(started, n), path);
}

}  // namespace

bool SubSalesIdFromPath(const std::string& installerPath, std::string& id)
{
    size_t plus = installerPath.find('+', FileNameStart(installerPath));
    size_t dot = installerPath.rfind('.');
    if (plus == std::string::npos || dot == std::string::npos || dot < plus + 2)
        return false;
    id = installerPath.substr(plus + 1, dot - plus - 1);
    return true;
}

bool LongInstallerPath(const std::wstring& startedPath, std::string& path)
{
    std::wstring longForm(kLongPathUnits, L'\0');
    DWORD n = GetLongPathNameW(startedPath.c_str(), longForm.data(), kLongPathUnits);
    if (n == 0 || n >= kLongPathUnits)
        return false;
    longForm.resize(n);
    // The ID goes to the encoder as code page 936 bytes; a '?' in place of a
    // character it lacks would be another ID.
    return WideToCp936Exactly(longForm, path);
}

size_t EncodedBytesToWrite(const unsigned char* buffer, int reportedLength)
{
    if (buffer[0] == 0 || reportedLength <= 0)
        return 0;
    return reportedLength < kEncodedCapacity ? static_cast<size_t>(reportedLength) : kEncodedCapacity;
}

int WriteSubSalesId(const std::string& installerPath, const std::wstring& installDir)
{
    std::string id;
    if (!SubSalesIdFromPath(installerPath, id))
        return 0;

    if (LinkBelow(installDir, L"config\\subSalesID.txt")) {
        TraceStep(L"sub-sales-id: config or its file is a link, not written");
        return 0;
    }
    const std::wstring config = installDir + L"\\config";
    if (!FolderExists(config))
        CreateDirectoryW(config.c_str(), nullptr);  // on failure the file open below fails too

    // The product's own library, just written by this install, with the
    // libraries beside it. It stays loaded until the installer ends.
    const std::wstring encoderPath = installDir + L"\\" ZK_ENCODER_LIBRARY_W;
    HMODULE library = LoadProductLibrary(encoderPath);
    if (!library) {
        TraceFailure(L"sub-sales-id", encoderPath, GetLastError());
        return 0;
    }
    auto encode = reinterpret_cast<EncodeFn>(reinterpret_cast<void*>(GetProcAddress(library, ZK_ENCODER_EXPORT)));
    if (!encode) {
        TraceFailure(L"sub-sales-id", ZK_ENCODER_EXPORT_W, GetLastError());
        return 0;
    }
    unsigned char encoded[kEncodedCapacity] = {};
    int length = kEncodedCapacity;
    int status = encode(encoded, &length, reinterpret_cast<const unsigned char*>(id.data()), static_cast<int>(id.size()), 1, 0);
    if (status != 0) {
        TraceFailure(L"sub-sales-id", ZK_ENCODER_EXPORT_W, static_cast<unsigned long>(status));
        return 0;
    }

    // Text mode: a line feed in the encoded text is stored as CR LF.
    const std::wstring idFile = config + L"\\subSalesID.txt";
    std::FILE* file = _wfsopen(idFile.c_str(), L"wt", _SH_DENYNO);
    size_t bytes = EncodedBytesToWrite(encoded, length);
    bool written = file && std::fwrite(encoded, 1, bytes, file) == bytes;
    if (file)
        written = std::fclose(file) == 0 && written;
    if (!written)
        TraceFailure(L"sub-sales-id", idFile, GetLastError());
    return 1;  // the export succeeded, whatever became of the file
}

int SubSalesIdWriter(const std::wstring& nativeInstallDir)
{
    std::string path;
    if (!InstallerPath(path))
        return 0;
    return WriteSubSalesId(path, nativeInstallDir);
}
