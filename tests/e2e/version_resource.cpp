/*
 * Reads the version resource of a program file through the Windows version API and checks it
 * against values derived from the built manifest and the uninstall entry. ExpectVersionResource
 * fills one VersionResource from the file and a second from g_manifest, then compares the two. The
 * expected side raises gtest expectations of its own while it is built, so it belongs inside a
 * running test.
 */
#include "version_resource.h"

#include <gtest/gtest.h>

#include <cwchar>

#include "base/cp936.h"
#include "manifest/install_manifest.h"
#include "system/uninstall_entry.h"

namespace {

// The order matters: strings are collected in this order and later compared as a whole vector with
// the list in ExpectedVersionResource, so both must name the same entries in the same sequence.
constexpr const wchar_t* kStringNames[] = {L"CompanyName",      L"FileDescription", L"FileVersion",
                                           L"LegalCopyright",   L"OriginalFilename", L"ProductName",
                                           L"ProductVersion"};

// Each DWORD packs two parts, the high word first: ms 0x00010002 and ls 0x00030000 give 1, 2, 3,
// 0.
void SplitVersion(DWORD ms, DWORD ls, WORD (&parts)[4])
{
    parts[0] = HIWORD(ms), parts[1] = LOWORD(ms), parts[2] = HIWORD(ls), parts[3] = LOWORD(ls);
}

std::wstring Publisher()
{
    for (const RegistryValue& v : UninstallEntryValues(g_manifest, kSiteUrl))
        if (v.name == L"Publisher")
            return v.data;
    // The caller expects a non-empty publisher, so a missing value shows up there as a test
    // failure.
    return std::wstring();
}

}  // namespace

VersionResource ReadVersionResource(const std::wstring& path)
{
    VersionResource r;
    DWORD ignored = 0, size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<char> block(size);
    // A size of 0 means the file has no readable version information; the result then goes back
    // with found still false.
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return r;
    // VerQueryValueW hands out pointers into block, so nothing is freed here and everything kept
    // must be copied out before block goes.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed)
        return r;
    r.found = fixed->dwSignature == VS_FFI_SIGNATURE;
    SplitVersion(fixed->dwFileVersionMS, fixed->dwFileVersionLS, r.fileVersion);
    SplitVersion(fixed->dwProductVersionMS, fixed->dwProductVersionLS, r.productVersion);

    WORD* pairs = nullptr;
    // For this query length counts bytes. One translation is two WORDs, so 4 bytes give one pair,
    // and the i + 1 bound drops an incomplete last pair.
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pairs), &length))
        for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2)
            r.translations.emplace_back(pairs[i], pairs[i + 1]);
    if (r.translations.empty())
        return r;
    wchar_t table[32];
    // Strings are filed under language and code page as eight hex digits: 0x0804 and 1200 give
    // \StringFileInfo\080404b0\, which is 25 characters and fits the buffer.
    swprintf(table, 32, L"\\StringFileInfo\\%04x%04x\\", r.translations[0].first, r.translations[0].second);
    for (const wchar_t* name : kStringNames) {
        wchar_t* text = nullptr;
        // For strings length counts characters including the terminator, which is cut off; the
        // check for 0 keeps the subtraction from wrapping.
        if (VerQueryValueW(block.data(), (table + std::wstring(name)).c_str(), reinterpret_cast<void**>(&text),
                           &length))
            r.strings.emplace_back(name, std::wstring(text, length > 0 ? length - 1 : 0));
    }
    return r;
}

VersionResource ExpectedVersionResource(ProgramKind kind, const std::wstring& originalName)
{
    // The first uninstall line is the channel, '/' and the edition's version
    // ("CHANNEL/1.2.3"); the fixed parts it leaves out are 0.
    std::string line = g_manifest.UninstallLines[0];
    // Without a '/' find returns npos, and npos + 1 wraps to 0, so the whole line is taken as the
    // version.
    std::wstring version = Cp936ToWide(line.substr(line.find('/') + 1));
    VersionResource r;
    r.found = true;
    unsigned parts[4] = {};
    // Numbers that are not matched keep their 0: "1.2.3" gives 1, 2, 3, 0 in the fixed part, while
    // the string entries keep the text "1.2.3" as it is.
    EXPECT_GE(swscanf(version.c_str(), L"%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]), 1) << line;
    for (int i = 0; i < 4; ++i)
        r.fileVersion[i] = r.productVersion[i] = static_cast<WORD>(parts[i]);
    r.translations = {{0x0804, 1200}};  // Chinese (PRC), Unicode
    const std::wstring product = Cp936ToWide(g_manifest.DisplayName), publisher = Publisher();
    EXPECT_FALSE(product.empty());
    EXPECT_FALSE(publisher.empty());
    const wchar_t* what = kind == ProgramKind::Installer ? L"\u5b89\u88c5\u7a0b\u5e8f" : L"\u5378\u8f7d\u7a0b\u5e8f";
    r.strings = {
        {L"CompanyName", publisher},
        {L"FileDescription", product + L" " + what},
        {L"FileVersion", version},
        {L"LegalCopyright", L"\u7248\u6743\u6240\u6709 (C) " + publisher},
        {L"OriginalFilename", originalName},
        {L"ProductName", product},
        {L"ProductVersion", version},
    };
    return r;
}

void ExpectVersionResource(const std::wstring& path, ProgramKind kind, const std::wstring& originalName)
{
    VersionResource actual = ReadVersionResource(path), expected = ExpectedVersionResource(kind, originalName);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(actual.found) << "no version information in " << testing::PrintToString(path);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(actual.fileVersion[i], expected.fileVersion[i]) << "file version part " << i;
        EXPECT_EQ(actual.productVersion[i], expected.productVersion[i]) << "product version part " << i;
    }
    EXPECT_EQ(actual.translations, expected.translations);
    EXPECT_EQ(actual.strings, expected.strings);
}
