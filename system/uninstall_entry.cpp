#include "system/uninstall_entry.h"

#include "base/cp936.h"
#include "product/product_names.h"
#include "system/registry.h"

namespace {

constexpr wchar_t kPublisher[] = ZK_PUBLISHER_W;
constexpr char kClientFile[] = "\\" ZK_CLIENT_FILE;
bool FitsSlot(const std::string& text)
{
    return text.size() <= kMaxSlotText;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// "Uninstall.exe -s" -> "\"<dir>\\Uninstall.exe\" -s"
std::string QuietUninstallString(const std::string& dir, const std::string& command)
{
    // The first blank ends the program name, so only the program is quoted and its switches stay
    // outside the quotes.
    size_t blank = command.find(' ');
    if (blank == std::string::npos)
        return Quoted(dir + "\\" + command);
    return Quoted(dir + "\\" + command.substr(0, blank)) + " " + command.substr(blank + 1);
}

}  // namespace

std::vector<RegistryValue> UninstallEntryValues(const InstallManifest& m, const char* siteUrl)
{
    const std::string dir = m.InstallDir;
    const std::wstring uninstallKey = UninstallKeyPath(Cp936ToWide(m.DisplayName));
    const std::wstring site = Cp936ToWide(siteUrl);
    const std::string client = dir + kClientFile;

    std::vector<RegistryValue> values;
    // The length is that of the finished text, quotes included: a client path of 258 bytes is
    // stored as DisplayIcon, but quoted for the Run key it has 260 and is left out.
    auto add = [&values](const std::wstring& key, const wchar_t* name, const std::string& data) {
        if (FitsSlot(data))
            values.push_back({key, name, Cp936ToWide(data)});
    };
    add(uninstallKey, L"DisplayName", m.DisplayName);
    add(uninstallKey, L"InstallLocation", dir);
    add(uninstallKey, L"UninstallString", Quoted(dir + "\\" + m.UninstallProgram));
    add(uninstallKey, L"QuietUninstallString", QuietUninstallString(dir, m.QuietUninstallCommand));
    add(uninstallKey, L"DisplayIcon", client);
    add(kVendorKey, L"path", client);
    values.push_back({uninstallKey, L"Publisher", kPublisher});
    values.push_back({uninstallKey, L"URLInfoAbout", site});
    values.push_back({uninstallKey, L"URLUpdateInfo", site});
    values.push_back({uninstallKey, L"HelpLink", site});
    // Quoted because a Run value is a command line, where a blank in the directory could otherwise
    // end the program's name.
    if (m.RunAtStartup)
        add(kRunKey, kRunValueName, Quoted(client));
    return values;
}

void RegisterUninstallEntry(const InstallManifest& m)
{
    for (const RegistryValue& v : UninstallEntryValues(m, kSiteUrl))
        RegistryWrite("HKLM", v.keyPath.c_str(), v.name.c_str(), v.data.c_str());
}

std::wstring UninstallStringProgram(const std::wstring& uninstallString)
{
    if (uninstallString.empty() || uninstallString[0] != L'"')
        return uninstallString;
    const size_t close = uninstallString.find(L'"', 1);
    return uninstallString.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
}
