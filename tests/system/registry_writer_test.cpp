#include <gtest/gtest.h>

#include "install_log_tail.h"
#include "product/product_names.h"
#include "scratch_registry.h"
#include "system/registry.h"
#include "system/registry_writer.h"

namespace {

// The match is exact, so wrong case, a trailing space, the long name and a mere prefix all fall
// back to HKEY_LOCAL_MACHINE. An unknown name is not reported as an error.
TEST(RootKeyForName, KnowsFiveNamesExactlyAndTakesAnythingElseAsTheMachine)
{
    struct {
        const char* name;
        HKEY root;
    } cases[] = {
        {"HKCR", HKEY_CLASSES_ROOT},
        {"HKCU", HKEY_CURRENT_USER},
        {"HKLM", HKEY_LOCAL_MACHINE},
        {"HKU", HKEY_USERS},
        {"HKCC", HKEY_CURRENT_CONFIG},
        {"hkcu", HKEY_LOCAL_MACHINE},
        {"HKCU ", HKEY_LOCAL_MACHINE},
        {"HKEY_CURRENT_USER", HKEY_LOCAL_MACHINE},
        {"HK", HKEY_LOCAL_MACHINE},
        {"", HKEY_LOCAL_MACHINE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RootKeyForName(c.name), c.root) << '"' << c.name << '"';
}

// An error line appears only for a call that failed, ahead of the two data lines that are there in
// every case. The lines end in "\n" here, while the log file shows "\r\n". The Chinese text has 3
// + 2 = 5 units but 7 bytes, and the length line says 5.
TEST(RegistryWriteLogLines, NameTheFailedCallThenTheDataAndItsLength)
{
    struct {
        const char* what;
        RegistryWriteOutcome outcome;
        std::wstring data;
        std::vector<std::string> lines;
    } cases[] = {
        {"written", {}, L"C:\\zk\\" ZK_CLIENT_FILE_W, {"value data: C:\\zk\\" ZK_CLIENT_FILE "\n", "len :16\n"}},
        {"key not created", {ERROR_ACCESS_DENIED, ERROR_SUCCESS}, L"x",
         {"create key error 5\n", "value data: x\n", "len :1\n"}},
        {"value not set", {ERROR_SUCCESS, ERROR_INVALID_PARAMETER}, L"x",
         {"set key error 87\n", "value data: x\n", "len :1\n"}},
        {"a negative code stays signed", {-1, ERROR_SUCCESS}, L"", {"create key error -1\n", "value data: \n", "len :0\n"}},
        // The data in code page 936 bytes; the length in UTF-16 units, not bytes.
        {"Chinese data", {}, L"D:\\\u6e38\u620f", {"value data: D:\\\xD3\xCE\xCF\xB7\n", "len :5\n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegistryWriteLogLines(c.outcome, c.data), c.lines) << c.what;
}

// The log tail is constructed anew for each test, so lines from earlier tests do not count.
class RegistryWriteTest : public testing::Test {
protected:
    ScratchRegistry registry_;
    InstallLogTail log_;
};

TEST_F(RegistryWriteTest, CreatesTheKeyAndWritesAnRegSzWithItsTerminatingZero)
{
    // The scratch key starts out empty, so one write has to create every level of this path.
    const std::wstring key = L"SOFTWARE\\zk-new\\deeper";
    const std::wstring data = L"\"C:\\Program Files\\zk\\Uninstall.exe\" -s \u4e13\u7248";
    EXPECT_EQ(RegistryWrite("HKLM", key.c_str(), L"QuietUninstallString", data.c_str()).Error(), ERROR_SUCCESS);

    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(registry_.Read(L"HKLM", key, L"QuietUninstallString", type, bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The raw bytes are compared because many ways of reading a string would hide a missing
    // terminating zero.
    EXPECT_EQ(bytes, RegSzBytes(data));
    EXPECT_EQ(bytes.size(), 2 * (data.size() + 1));
    // The two Chinese characters are logged as four bytes but add only 2 to the length, and the
    // terminating zero is not counted.
    EXPECT_EQ(log_.Appended(), "value data: \"C:\\Program Files\\zk\\Uninstall.exe\" -s \xD7\xA8\xB0\xE6\r\n"
                               "len :" + std::to_string(data.size()) + "\r\n");
}

TEST_F(RegistryWriteTest, ReplacesAnExistingValue)
{
    RegistryWrite("HKLM", L"SOFTWARE\\zk", L"path", L"old");
    RegistryWrite("HKLM", L"SOFTWARE\\zk", L"path", L"new");
    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(registry_.Read(L"HKLM", L"SOFTWARE\\zk", L"path", type, bytes));
    EXPECT_EQ(bytes, RegSzBytes(L"new"));
}

TEST_F(RegistryWriteTest, WritesBelowTheRootTheNameSelects)
{
    struct {
        const char* name;
        const wchar_t* root;
    } cases[] = {{"HKCU", L"HKCU"}, {"hkcu", L"HKLM"}, {"HKU", L"HKU"}, {"Machine", L"HKLM"}};
    for (const auto& c : cases) {
        // The key carries the case's own name, so "hkcu" has to turn up as zk-root-hkcu below
        // HKLM. Registry keys ignore letter case, but the HKCU and hkcu cases expect different
        // roots and cannot answer for each other.
        std::wstring key = L"zk-root-" + std::wstring(c.name, c.name + strlen(c.name));
        RegistryWrite(c.name, key.c_str(), L"v", L"d");
        EXPECT_TRUE(registry_.Exists(c.root, key)) << c.name;
    }
}

TEST_F(RegistryWriteTest, LogsAKeyThatCannotBeCreatedAndStillTheDataLines)
{
    // Below a volatile key only volatile keys may be created: the create fails.
    registry_.Create(L"HKLM", L"zk-volatile", REG_OPTION_VOLATILE);
    RegistryWriteOutcome outcome = RegistryWrite("HKLM", L"zk-volatile\\child", L"v", L"data");
    EXPECT_EQ(outcome.createError, ERROR_CHILD_MUST_BE_VOLATILE);
    EXPECT_EQ(outcome.Error(), ERROR_CHILD_MUST_BE_VOLATILE);
    EXPECT_FALSE(registry_.Exists(L"HKLM", L"zk-volatile\\child"));
    // The data lines tell what was to be written, not what was stored. There is no "set key" line,
    // since the failed create is the only error reported.
    EXPECT_EQ(log_.Appended(),
              "create key error " + std::to_string(ERROR_CHILD_MUST_BE_VOLATILE) + "\r\nvalue data: data\r\nlen :4\r\n");
}

}  // namespace
