/*
 * Checks which registry values an install directory and a site URL lead to, and that they reach
 * the registry and the install log. The composing tests build a manifest with a chosen directory
 * and startup flag, pass it to UninstallEntryValues and compare the returned rows by position or
 * by name, so row order is part of what is checked. The last test sends such a manifest through
 * RegisterUninstallEntry, then reads one value back and splits the appended log text into lines.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "install_log_tail.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "scratch_registry.h"
#include "system/registry.h"
#include "system/uninstall_entry.h"

namespace {

constexpr wchar_t kEntryKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zelkor_Dravik\u7f51\u5427Halvo\u4e13\u7248";
constexpr wchar_t kPublisher[] = L"Zelkor\u7f51\u7edc\u79d1\u6280\u80a1\u4efd\u6709\u9650\u516c\u53f8";
constexpr wchar_t kVendorKey[] = ZK_VENDOR_KEY_W;
// The trailing backslash belongs to the expected keyPath, which is compared exactly; the registry
// test reads the same key back without it.
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run\\";

// Works on a copy, so g_manifest stays unchanged for the other tests. installDir is in code page
// 936 bytes and must be shorter than the InstallDir field, as the copy does no length check.
InstallManifest ManifestWith(const std::string& installDir, bool runAtStartup)
{
    InstallManifest m = g_manifest;
    // Zeroing the whole field first supplies the terminator, because the memcpy below copies only
    // the characters, and it clears the rest of a longer earlier directory.
    std::memset(m.InstallDir, 0, sizeof m.InstallDir);
    std::memcpy(m.InstallDir, installDir.data(), installDir.size());
    m.RunAtStartup = runAtStartup;
    return m;
}

std::string Repeat(const std::string& unit, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

std::vector<std::wstring> Names(const std::vector<RegistryValue>& values)
{
    std::vector<std::wstring> names;
    for (const RegistryValue& v : values)
        names.push_back(v.name);
    return names;
}

TEST(UninstallEntryValues, ComposesTheElevenValuesInOrder)
{
    // The three link rows repeat the URL passed here, which shows that they follow the argument.
    auto values = UninstallEntryValues(ManifestWith("C:\\Program Files\\zelkor_qmbt", true), "http://www.zelkor.example");
    std::vector<RegistryValue> expected = {
        {kEntryKey, L"DisplayName", L"Zelkor_Dravik\u7f51\u5427Halvo\u4e13\u7248"},
        {kEntryKey, L"InstallLocation", L"C:\\Program Files\\zelkor_qmbt"},
        {kEntryKey, L"UninstallString", L"\"C:\\Program Files\\zelkor_qmbt\\Uninstall.exe\""},
        {kEntryKey, L"QuietUninstallString", L"\"C:\\Program Files\\zelkor_qmbt\\Uninstall.exe\" -s"},
        {kEntryKey, L"DisplayIcon", L"C:\\Program Files\\zelkor_qmbt\\" ZK_CLIENT_FILE_W},
        {kVendorKey, L"path", L"C:\\Program Files\\zelkor_qmbt\\" ZK_CLIENT_FILE_W},
        {kEntryKey, L"Publisher", kPublisher},
        {kEntryKey, L"URLInfoAbout", L"http://www.zelkor.example"},
        {kEntryKey, L"URLUpdateInfo", L"http://www.zelkor.example"},
        {kEntryKey, L"HelpLink", L"http://www.zelkor.example"},
        {kRunKey, L"zelkor", L"\"C:\\Program Files\\zelkor_qmbt\\" ZK_CLIENT_FILE_W L"\""},
    };
    // Stops the test on a count mismatch, as the loop indexes both vectors by the same i.
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].keyPath, expected[i].keyPath) << "row " << i + 1;
        EXPECT_EQ(values[i].name, expected[i].name) << "row " << i + 1;
        EXPECT_EQ(values[i].data, expected[i].data) << "row " << i + 1;
    }
}

TEST(UninstallEntryValues, WritesTheRunValueOnlyWhenRunAtStartupIsSet)
{
    auto values = UninstallEntryValues(ManifestWith("D:\\zk", false), kSiteUrl);
    ASSERT_EQ(values.size(), 10u);
    // The Run value comes last when present, so HelpLink at the end confirms that it is the
    // missing one.
    EXPECT_EQ(values.back().name, L"HelpLink");
}

TEST(UninstallEntryValues, ConvertsAChineseDirectoryFromCodePage936)
{
    // The four bytes are two double-byte characters: D3 CE becomes U+6E38 and CF B7 becomes
    // U+620F.
    auto values = UninstallEntryValues(ManifestWith("D:\\\xD3\xCE\xCF\xB7", false), kSiteUrl);
    EXPECT_EQ(values[1].data, L"D:\\\u6e38\u620f");
    EXPECT_EQ(values[4].data, L"D:\\\u6e38\u620f\\" ZK_CLIENT_FILE_W);
}

// A path text holds 259 bytes of code page 936; one that would not fit is
// left out, every other value is still written.
TEST(UninstallEntryValues, LeavesOutOnlyThePathsThatWouldNotFit)
{
    // The three bytes of the drive prefix count towards the total, so dirOfBytes(240) appends 237
    // letters.
    auto dirOfBytes = [](int bytes) { return "C:\\" + Repeat("d", bytes - 3); };
    const std::vector<std::wstring> all = {L"DisplayName", L"InstallLocation", L"UninstallString",
                                           L"QuietUninstallString", L"DisplayIcon", L"path", L"Publisher",
                                           L"URLInfoAbout", L"URLUpdateInfo", L"HelpLink", L"zelkor"};
    // Filters the full list and keeps its order, so the names to drop may be given in any order.
    auto without = [&all](std::initializer_list<const wchar_t*> left) {
        std::vector<std::wstring> names;
        for (const std::wstring& n : all) {
            bool skip = false;
            for (const wchar_t* l : left)
                skip = skip || n == l;
            if (!skip)
                names.push_back(n);
        }
        return names;
    };
    // Beyond the directory: quiet uninstall 19 bytes, uninstall 16, Run value 13, client path 11.
    struct {
        // The cases sit on both sides of each limit: 240 + 19 = 259 still fits while 241 + 19 =
        // 260 does not, and likewise 243 + 16, 246 + 13 and 248 + 11 are the last fits. At 259
        // bytes the bare directory still fits, so InstallLocation stays.
        std::string dir;
        std::vector<std::wstring> names;
    } cases[] = {
        {dirOfBytes(240), all},
        {dirOfBytes(241), without({L"QuietUninstallString"})},
        {dirOfBytes(243), without({L"QuietUninstallString"})},
        {dirOfBytes(244), without({L"QuietUninstallString", L"UninstallString"})},
        {dirOfBytes(246), without({L"QuietUninstallString", L"UninstallString"})},
        {dirOfBytes(247), without({L"QuietUninstallString", L"UninstallString", L"zelkor"})},
        {dirOfBytes(248), without({L"QuietUninstallString", L"UninstallString", L"zelkor"})},
        {dirOfBytes(249), without({L"QuietUninstallString", L"UninstallString", L"zelkor", L"DisplayIcon", L"path"})},
        {dirOfBytes(259), without({L"QuietUninstallString", L"UninstallString", L"zelkor", L"DisplayIcon", L"path"})},
        // Bytes count, not characters: 242 bytes in 123 characters.
        {"C:\\" + Repeat("\xD3\xCE", 119) + "d", without({L"QuietUninstallString"})},
    };
    // Startup is on in each case, so a missing Run value can only come from its length.
    for (const auto& c : cases)
        EXPECT_EQ(Names(UninstallEntryValues(ManifestWith(c.dir, true), kSiteUrl)), c.names) << c.dir.size() << " bytes";
}

// The whole registration, through the registry writer, with RunAtStartup set
// as a custom install sets it: the Run value holds the quoted client, and the
// log has two lines for each of the eleven values.
TEST(RegisterUninstallEntry, WritesTheRunValueAndLogsElevenValuesWhenRunAtStartupIsSet)
{
    ScratchRegistry registry;
    // Created before the registration because the count below expects exactly the lines of this
    // one call.
    InstallLogTail log;
    RegisterUninstallEntry(ManifestWith("D:\\\xD3\xCE\xCF\xB7", true));

    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(registry.Read(L"HKLM", L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"zelkor", type, bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, RegSzBytes(L"\"D:\\\u6e38\u620f\\" ZK_CLIENT_FILE_W L"\""));

    std::string appended = log.Appended();
    std::vector<std::string> lines;
    // Collects only lines ended by CRLF; an unterminated remainder would not be counted, which is
    // why the ending is checked separately at the end.
    for (size_t start = 0, end; (end = appended.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(appended.substr(start, end - start));
    ASSERT_EQ(lines.size(), 22u) << appended;
    EXPECT_EQ(lines[20], "value data: \"D:\\\xD3\xCE\xCF\xB7\\" ZK_CLIENT_FILE "\"");
    // The length counts characters, not code page 936 bytes: the directory has 5 characters and
    // the quoted client adds 13, giving 18, where bytes would give 20.
    EXPECT_EQ(lines[21], "len :18");
    EXPECT_EQ(appended.substr(appended.size() - 2), "\r\n");
}

}  // namespace
