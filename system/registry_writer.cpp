#include "system/registry_writer.h"

#include <cstring>

#include "base/cp936.h"
#include "base/install_log.h"
#include "base/registry_key.h"
#include "base/run_outcome.h"
#include "base/step_trace.h"
#include "system/registry.h"

HKEY RootKeyForName(const char* rootName)
{
    static const struct {
        const char* name;
        HKEY root;
    } kRoots[] = {
        {"HKCR", HKEY_CLASSES_ROOT}, {"HKCU", HKEY_CURRENT_USER},   {"HKLM", HKEY_LOCAL_MACHINE},
        {"HKU", HKEY_USERS},         {"HKCC", HKEY_CURRENT_CONFIG},
    };
    for (const auto& r : kRoots)
        if (std::strcmp(rootName, r.name) == 0)
            return r.root;
    return HKEY_LOCAL_MACHINE;
}

std::vector<std::string> RegistryWriteLogLines(const RegistryWriteOutcome& outcome, const std::wstring& data)
{
    std::vector<std::string> lines;
    // At most one error line appears, as a failed creation means no value was set. With
    // createError 5 and data "abc" the lines are "create key error 5", "value data: abc" and "len
    // :3".
    if (outcome.createError != ERROR_SUCCESS)
        lines.push_back("create key error " + std::to_string(outcome.createError) + "\n");
    else if (outcome.setError != ERROR_SUCCESS)
        lines.push_back("set key error " + std::to_string(outcome.setError) + "\n");
    lines.push_back("value data: " + WideToCp936(data) + "\n");
    // Counts UTF-16 units, not the bytes of the line above: two Chinese characters give 2 here but
    // four bytes there.
    lines.push_back("len :" + std::to_string(data.size()) + "\n");
    return lines;
}

RegistryWriteOutcome RegistryWrite(const char* rootName, const wchar_t* keyPath, const wchar_t* valueName,
                                   const wchar_t* data)
{
    // A log that cannot be opened drops its lines; the value is written all the same.
    InstallLog log = InstallLog::Append();
    RegistryWriteOutcome outcome;
    RegistryKey key;
    outcome.createError = key.Create(RootKeyForName(rootName), keyPath);
    if (outcome.createError == ERROR_SUCCESS)
        outcome.setError = key.SetString(valueName, data);
    for (const std::string& line : RegistryWriteLogLines(outcome, data))
        log.Write(line);
    if (outcome.Error() != ERROR_SUCCESS) {
        const std::wstring value = std::wstring(keyPath) + L"\\" + valueName;
        TraceFailure(L"registry", value, static_cast<unsigned long>(outcome.Error()));
        NoteUnfinished(L"registry " + value);  // the install is not registered as it should be
    }
    return outcome;
}
