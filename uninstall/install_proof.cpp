/*
 * Collects what the disk and the registry say about a folder, then decides from those flags alone
 * whether it counts as an install. GatherInstallEvidence does the lookups and fills the
 * InstallEvidence that InstallProofRefusal turns into a reason or an empty string. One of three
 * proofs is enough for an existing folder, while a missing one passes only if the uninstall entry
 * names it.
 */
#include "uninstall/install_proof.h"

#include <windows.h>

#include "base/cp936.h"
#include "base/folder_identity.h"
#include "base/path_form.h"
#include "base/registry_key.h"
#include "system/registry.h"
#include "system/uninstall_file_head.h"
#include "uninstall/uninstall_run.h"

namespace {

constexpr size_t kMaxProgramBytes = 8 * 1024 * 1024;  // far above the uninstaller's size

// Gives an empty string when the key cannot be opened, so callers test for empty before they
// compare.
std::wstring EntryInstallLocation(const InstallManifest& m)
{
    RegistryKey key;
    std::wstring location;
    if (key.Open(HKEY_LOCAL_MACHINE, UninstallKeyPath(Cp936ToWide(m.DisplayName)), KEY_QUERY_VALUE) == ERROR_SUCCESS)
        key.QueryString(L"InstallLocation", location);
    return location;
}

bool IsProgramsFolder(const InstallManifest& m, const std::wstring& dir, const std::wstring& ownPath)
{
    if (IsSameFolder(FolderOf(ownPath), dir))
        return true;
    const std::string own = ReadUninstallFileBytes(ownPath, kMaxProgramBytes);
    // Two empty reads would compare equal and pass as proof, hence the test for empty. A read that
    // fills the limit may be cut short, so it proves nothing either.
    return !own.empty() && own.size() < kMaxProgramBytes &&
           own == ReadUninstallFileBytes(dir + L"\\" + Cp936ToWide(m.UninstallProgram), kMaxProgramBytes);
}

}  // namespace

std::wstring InstallProofRefusal(const InstallEvidence& evidence)
{
    // Tested before the missing-folder case, where a file whose path the entry names could
    // otherwise pass.
    if (evidence.isFile)
        return L"not a folder";
    if (!evidence.exists)
        return evidence.namedByEntry ? std::wstring() : L"no such folder";
    if (evidence.isProgramsFolder || evidence.isEntryLocation || evidence.holdsEditionData)
        return {};
    return L"no install of this product: not the uninstaller's folder, not the uninstall entry's, "
           L"no uninstall.dat of this edition";
}

InstallEvidence GatherInstallEvidence(const InstallManifest& m, const std::wstring& dir, const std::wstring& ownPath)
{
    InstallEvidence evidence;
    const DWORD attributes = GetFileAttributesW(dir.c_str());
    evidence.isFile = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    evidence.exists = FolderIdentityOf(dir).has_value();
    const std::wstring location = EntryInstallLocation(m);
    // A missing folder has no identity to compare, so only the text can match; the three proofs
    // stay false.
    if (!evidence.exists) {
        evidence.namedByEntry = !location.empty() && IsSamePath(location, dir);
        return evidence;
    }
    evidence.isProgramsFolder = IsProgramsFolder(m, dir, ownPath);
    evidence.isEntryLocation = !location.empty() && IsSameFolder(location, dir);
    evidence.holdsEditionData = ReadUninstallFileHead(dir + L"\\uninstall.dat").field2 == Cp936ToWide(m.DisplayName);
    return evidence;
}
