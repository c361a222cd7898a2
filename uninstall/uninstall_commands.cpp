/*
 * Picks which of the product's own uninstall steps may run. The record's bytes are cut into
 * fixed-width text fields, and a compiled-in line of the manifest is kept only if the same text is
 * among them and its program is in the payload. The caller then joins the kept lines to the
 * directory text made by CommandDirOf.
 */
#include "uninstall/uninstall_commands.h"

#include <windows.h>

#include <algorithm>

#include "base/cp936.h"
#include "base/same_name.h"
#include "engine/uninstall_data.h"
#include "system/uninstall_file_head.h"

namespace {

bool NamesPayloadProgram(const std::string& line, const InstallManifest& m)
{
    // Without a space, find gives npos and the whole line is taken as the program. A line that
    // starts with a space gives an empty name and is turned down.
    std::string program = line.substr(0, line.find(' '));
    if (program.empty())
        return false;
    for (int32_t i = 0; i < m.PayloadCount; ++i)
        if (SameName(Cp936ToWide(program), Cp936ToWide(m.PayloadNames[i])))
            return true;
    return false;
}

}  // namespace

std::vector<std::string> UninstallDataLines(const std::string& datBytes)
{
    std::vector<std::string> lines;
    // With the 192-byte head and 128-byte fields, 320 bytes hold one line and 319 hold none.
    for (size_t offset = kUninstallFileHeadBytes; offset + kUninstallLineFieldBytes <= datBytes.size();
         offset += kUninstallLineFieldBytes) {
        std::string field = datBytes.substr(offset, kUninstallLineFieldBytes);
        lines.push_back(field.substr(0, field.find('\0')));
    }
    return lines;
}

std::vector<std::string> UninstallCommandsToRun(const std::string& datBytes, const InstallManifest& m)
{
    if (ParseUninstallFileHead(datBytes).field2 != Cp936ToWide(m.DisplayName))
        return {};
    const std::vector<std::string> carried = UninstallDataLines(datBytes);
    std::vector<std::string> commands;
    for (int32_t i = 0; i < m.UninstallLineCount; ++i) {
        // A field holds at most 128 bytes, so a longer manifest line is cut to the same width;
        // uncut it could never equal its stored form.
        std::string line = std::string(m.UninstallLines[i]).substr(0, kUninstallLineFieldBytes);
        if (std::find(carried.begin(), carried.end(), line) != carried.end() && NamesPayloadProgram(line, m))
            commands.push_back(line);
    }
    return commands;
}

bool CommandDirOf(const std::wstring& dir, std::string& slashDir)
{
    // Separators are swapped before the conversion: in code page 936 a '\\' byte may be half of a character.
    std::wstring slashed = dir;
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    if (slashed.empty() || slashed.back() != L'/')
        slashed += L'/';
    return WideToCp936Exactly(slashed, slashDir);
}
