#pragma once
// The one judgement of a folder both programs work in: the installer before
// it adds to a folder, the uninstaller before it takes from one. A name is
// judged as Windows will read it, first as written and again by where it
// leads (a short name, a second drive letter, a link on the way), before any
// work: what Windows would open as a stream, a device or a share, or what
// another installer's switch is, never reaches the file system as a folder.
#include <functional>
#include <string>
#include <vector>

// Every reason one of the programs refuses an install directory. The first
// group comes from the installer's code page 936 text (base/install_dir_checks.h).
enum class InstallDirRefusal {
    None,               // safe to work in
    Quote,              // a double quote would end the quoting of every command line built from it
    TooLong,            // more than 259 bytes
    Empty,              // nothing left once the '?' became spaces and the spaces were trimmed
    VanishedComponent,  // a folder name made only of '?' (and spaces): it would be trimmed away
    NoRoomForEntries,   // the slash form joined with the longest table entry would exceed 259 bytes
    // Windows's name rules.
    Switch,         // begins with '/' or '-': another installer's switch, not a folder
    DeviceForm,     // "\\?\", "\\.\", "\??\": the device and namespace forms
    Share,          // "\\server\share\...", "\\?\UNC\...": the product needs a local folder
    ForbiddenChar,  // one of * ? " < > | or a control character
    Stream,         // a ':' past the drive designator: "C:\Windows:x" is a stream, "X::$INDEX_ALLOCATION" the folder X
    ReservedName,   // a name that is a device (CON, PRN, AUX, NUL, COM0-9, LPT0-9, with any extension)
    // The folder's place.
    NotAbsolute,  // relative to the current directory or drive
    DotComponent,      // ".", ".." or only dots and spaces (the uninstaller: an empty step too)
    DriveRoot,    // "C:", "C:\"
    SystemFolder, // a protected folder (or, for a removal, a folder holding one)
    NotAFolder,   // a file stands where the path needs a folder: nothing can be made there
};

// Short machine-readable words ("switch", "stream", "protected"...), for the
// trace and test output.
const char* InstallDirRefusalName(InstallDirRefusal refusal);

struct FolderVerdict {
    InstallDirRefusal refusal = InstallDirRefusal::None;
    std::wstring detail;  // what refused it: the switch, the name, the protected folder; may be empty

    bool Refused() const { return refusal != InstallDirRefusal::None; }
};
// A verdict is compared by its reason.
inline bool operator==(const FolderVerdict& verdict, InstallDirRefusal refusal) { return verdict.refusal == refusal; }
inline bool operator!=(const FolderVerdict& verdict, InstallDirRefusal refusal) { return verdict.refusal != refusal; }

// "switch /LOG=C:\zk.log", "protected C:\windows": the reason's word and its detail.
std::wstring VerdictText(const FolderVerdict& verdict);

// How far a protected folder protects.
enum class Reach {
    Itself,          // the folder itself
    FoldersInside,   // and each folder directly inside it (the profiles in "C:\Users")
    EverythingBelow  // and everything below it (the Windows folder)
};

struct ProtectedFolder {
    std::wstring path;  // empty: a folder the machine could not name, which protects nothing
    Reach reach;
};

// What the folder is for. A removal is the stricter: it refuses besides a
// folder that holds a protected one, and an empty step ("C:\a\\b"), since
// it takes away what an install only adds to.
enum class FolderUse { Install, Removal };

struct FolderGuard {
    std::vector<ProtectedFolder> folders;  // their final paths among them
    // Where the path really leads, for a folder that may not exist yet
    // (ResolvedPath of base/folder_identity.h on the machine). Left empty,
    // the text alone is judged.
    std::function<std::wstring(const std::wstring&)> resolve;
    // The file standing where the path needs a folder (FileOnTheWay of
    // base/folder_identity.h on the machine), "" when none. Left empty, not looked at.
    std::function<std::wstring(const std::wstring&)> fileOnTheWay;
};

// The argument as a command line gives it: refused as a switch when it
// begins with '/' or '-' (the detail names it). Judged before a relative
// directory is anchored, which would turn "/NORESTART" into "C:\NORESTART".
FolderVerdict SwitchVerdict(const std::wstring& argument);

// Windows's name rules over one path text (switch, device form, share,
// forbidden character, stream, reserved name), in that order.
FolderVerdict NameVerdict(const std::wstring& path);

// The whole judgement: the name rules, no drive root, an absolute path on a
// drive with no dot step, no protected folder; then, for what the path
// leads to, the name rules, the root and the protected folders again.
FolderVerdict JudgeFolder(const std::wstring& path, FolderUse use, const FolderGuard& guard);

// The folder as Windows spells it once it has made it (GetFullPathNameW): a
// step's trailing dots and spaces and doubled separators dropped, the
// letter case as written. The text itself when Windows cannot say.
std::wstring WindowsSpelling(const std::wstring& path);
