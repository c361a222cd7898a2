#pragma once
// config\subSalesID.txt from the sub-sales ID in the installer's own file name:
// an installer handed out as "<name>+<ID>.exe" stores <ID>, encoded by the
// product's encoding library, in its install directory.
#include <string>

// 1 once the encoding export has succeeded, 0 otherwise.
int SubSalesIdWriter(const std::wstring& nativeInstallDir);

// The same, for an installer at the given path (code page 936).
int WriteSubSalesId(const std::string& installerPath, const std::wstring& installDir);

// The installer's path as the file system spells it, in code page 936. The
// module's path is the name the program was started with: started through its
// 8.3 form (a short name a script or an old launcher passes on) it has lost
// the '+' and the ID with it. False when the path cannot be read back or held
// in code page 936.
bool LongInstallerPath(const std::wstring& startedPath, std::string& path);

// The ID: the bytes after the first '+' of the file name and before the last
// '.' of the path. False when there is none or it would be empty.
bool SubSalesIdFromPath(const std::string& installerPath, std::string& id);

// The encoder reports its output length; as many bytes of the 500-byte buffer
// are written, never more than the buffer and none when the text is empty.
constexpr int kEncodedCapacity = 500;
size_t EncodedBytesToWrite(const unsigned char* buffer, int reportedLength);
