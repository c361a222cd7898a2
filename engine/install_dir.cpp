#include "engine/install_dir.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "base/cp936.h"
#include "base/folder_guard.h"
#include "product/product_names.h"

namespace {

// Where the installer goes when the template's variable gives no usable directory.
constexpr char kFallbackInstallDir[] = "C:\\program files\\" ZK_FALLBACK_FOLDER_NAME;

bool EndsWithSeparator(const std::string& text, char separator)
{
    return !text.empty() && text.back() == separator && !IsCp936SecondByte(text, text.size() - 1);
}

// "{NAME}\sub-path": the variable's value, one backslash, the sub-path. A value
// that cannot take the sub-path within a slot cannot name the directory either,
// so it counts as a failed lookup, as an unset variable does.
std::string ExpandedTemplate(const std::string& text, const EnvironmentLookup& environment)
{
    size_t close = text.find('}');
    if (close == std::string::npos)
        return text;  // not a template the build could carry: left as it is
    std::string subPath = close + 2 <= text.size() ? text.substr(close + 2) : std::string();
    std::string value = environment(text.substr(1, close - 1));
    if (value.empty())
        return kFallbackInstallDir;
    if (!EndsWithSeparator(value, '\\'))
        value += '\\';
    std::string expanded = value + subPath;
    return expanded.size() <= kMaxSlotText ? expanded : kFallbackInstallDir;
}

// The system hands out these texts in UTF-16; in its ANSI code page they would
// arrive as something other than code page 936 on most machines. A text that
// code page 936 cannot hold counts as unusable, as one too long for a slot does.
std::string SlotTextOf(const std::wstring& text)
{
    std::string narrow;
    return WideToCp936Exactly(text, narrow) && narrow.size() <= kMaxSlotText ? narrow : std::string();
}

std::string EnvironmentValue(const std::string& name)
{
    wchar_t value[kSlotBytes];
    DWORD n = GetEnvironmentVariableW(Cp936ToWide(name).c_str(), value, kSlotBytes);
    return n > 0 && n < kSlotBytes ? SlotTextOf(std::wstring(value, n)) : std::string();
}

std::string CurrentDirectory()
{
    wchar_t directory[kSlotBytes];
    DWORD n = GetCurrentDirectoryW(kSlotBytes, directory);
    return n > 0 && n < kSlotBytes ? SlotTextOf(std::wstring(directory, n)) : std::string();
}

}  // namespace

std::string ResolvedInstallDir(const std::string& text, const EnvironmentLookup& environment,
                               const std::string& currentDirectory)
{
    std::string dir = text;
    std::replace(dir.begin(), dir.end(), '/', '\\');
    if (!dir.empty() && dir[0] == '{')
        dir = ExpandedTemplate(dir, environment);
    bool hasDrive = dir.size() >= 2 && dir[1] == ':';
    if (!hasDrive && !currentDirectory.empty()) {
        std::string anchored = currentDirectory + "\\" + dir;
        if (anchored.size() <= kMaxSlotText)
            dir = anchored;  // otherwise refused: the text stays relative to the current directory
    }
    return dir;
}

SlashForm SlashFormOf(const std::string& text)
{
    std::string trimmed = text;
    while (trimmed.size() > 1 && trimmed.back() == ' ')
        trimmed.pop_back();
    SlashForm form{trimmed, trimmed};
    for (size_t i = 0; i < trimmed.size(); ++i) {
        if (trimmed[i] == '\\' && !IsCp936SecondByte(trimmed, i))
            form.text[i] = '/';
        if (form.text[i] == '/')
            form.native[i] = '\\';
    }
    if (!EndsWithSeparator(form.text, '/'))
        form.text += '/';
    return form;
}

std::string BackslashFormOf(const std::string& text)
{
    std::string dir = text;
    std::replace(dir.begin(), dir.end(), '/', '\\');
    if (EndsWithSeparator(dir, '\\'))
        dir.pop_back();
    return dir;
}

void ResolveInstallDir(Slot& dir)
{
    StoreSlotText(dir, ResolvedInstallDir(SlotText(dir), EnvironmentValue, CurrentDirectory()));
}

void ReplaceQuestionMarks(char* text)
{
    for (; *text; ++text)
        if (*text == '?')
            *text = ' ';
}

std::string WindowsSpelledDir(const std::string& text)
{
    const std::wstring spelled = WindowsSpelling(Cp936ToWide(text));
    const std::string back = WideToCp936(spelled);
    return Cp936ToWide(back) == spelled && back.size() <= kMaxSlotText ? back : text;
}

std::wstring NormaliseInstallDir(Slot& dir)
{
    // The files, InstallLocation, the links and uninstall.dat all take the
    // folder from here: one folder, one text, however it was typed.
    SlashForm form = SlashFormOf(WindowsSpelledDir(SlotText(dir)));
    StoreSlotText(dir, form.text);
    // A refused slash form leaves every joined path too long: the worker then
    // skips each entry, and nothing lands in a directory that was not asked for.
    return Cp936ToWide(form.native);
}

void RestoreBackslashes(Slot& dir)
{
    StoreSlotText(dir, BackslashFormOf(SlotText(dir)));
}
