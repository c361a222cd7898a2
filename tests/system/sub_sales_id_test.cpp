#include <gtest/gtest.h>

#include <windows.h>

#include "product/product_names.h"
#include "support/files.h"
#include "system/sub_sales_id.h"

namespace {

using namespace testing_support;

TEST(SubSalesIdFromPath, TakesTheTextAfterThePlusOfTheFileNameUpToTheLastDot)
{
    // The ID starts after the first plus of the file name, so "setup+A+B.exe" gives "A+B", and
    // ends before the last dot, so "setup+A.B.C.exe" gives "A.B.C". A plus or a dot in a folder
    // name doesn't count. Without a dot in the file name, or with nothing between plus and dot,
    // there is no ID.
    struct {
        const char* path;
        const char* id;  // nullptr: no ID
    } cases[] = {
        {"C:\\dl\\setup+A1.exe", "A1"},
        {"C:\\dl\\setup.exe", nullptr},
        {"C:\\dl\\setup+.exe", nullptr},
        {"C:\\dl\\setup+A+B.exe", "A+B"},
        {"C:\\dl\\a+b\\setup.exe", nullptr},
        {"C:\\dl\\setup+A.B.C.exe", "A.B.C"},
        {"C:\\dl\\setup+A1", nullptr},
        {"C:\\d.l\\setup+A1", nullptr},
        {"C:\\dl\\+X.exe", "X"},
        // 0x5C after a lead byte is part of a character, not a separator.
        {"C:\\dl\\setup+\x81\x5C" "1.exe", "\x81\x5C" "1"},
        {"C:\\dl\\setup+\xD7\xA8\xB0\xE6.exe", "\xD7\xA8\xB0\xE6"},
    };
    for (const auto& c : cases) {
        std::string id = "unchanged";
        EXPECT_EQ(SubSalesIdFromPath(c.path, id), c.id != nullptr) << c.path;
        if (c.id) {
            EXPECT_EQ(id, c.id) << c.path;
        }
    }
}

// An installer started through its 8.3 name: the long form brings the '+' back.
TEST(LongInstallerPath, FindsTheIdInTheLongFormOfAnEightDotThreeName)
{
    const std::wstring dir = FreshDirectory(L"short names");
    const std::wstring installer = dir + L"\\zelkor setup+A1.exe";
    WriteFileBytes(installer, "MZ");
    wchar_t shortForm[MAX_PATH];
    DWORD n = GetShortPathNameW(installer.c_str(), shortForm, MAX_PATH);
    // On success the result is the length without the terminating zero; 0 means failure, and a
    // value of MAX_PATH or more means the buffer was too small and holds no usable path.
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    std::string id;
    // An 8.3 name can't contain a plus. This also stops the test on a volume that makes no short
    // names, where the long path would come back and the check below would prove nothing.
    ASSERT_FALSE(SubSalesIdFromPath(std::string(shortForm, shortForm + n), id))
        << "the 8.3 name itself carries no ID: " << testing::PrintToString(std::wstring(shortForm, n));

    std::string path;
    ASSERT_TRUE(LongInstallerPath(std::wstring(shortForm, n), path));
    ASSERT_TRUE(SubSalesIdFromPath(path, id)) << path;
    EXPECT_EQ(id, "A1");

    EXPECT_FALSE(LongInstallerPath(dir + L"\\missing+A1.exe", path)) << "a path that names nothing";
    RemoveTree(dir);
}

TEST(EncodedBytesToWrite, IsTheReportedLengthWithinTheBuffer)
{
    const unsigned char text[] = "abc";
    const unsigned char empty[] = "";
    // The reported length is held between 0 and 500, and a buffer that starts with a zero byte
    // gives 0 whatever was reported. The length is not checked against the text: "abc" reported as
    // 500 still gives 500.
    struct {
        const unsigned char* buffer;
        int reported;
        size_t written;
    } cases[] = {
        {text, 3, 3}, {text, 500, 500}, {text, 501, 500}, {text, 100000, 500}, {text, 0, 0}, {text, -5, 0}, {empty, 7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodedBytesToWrite(c.buffer, c.reported), c.written) << c.reported;
}

std::wstring Widen(const char* path)
{
    // Each char becomes one wchar_t with no code page conversion, which is right for ASCII paths
    // only.
    return std::wstring(path, path + strlen(path));
}

// Puts a library built beside the tests into the directory as js.dll, with
// the library the product's js.dll imports beside it, as the payload has it.
void PlaceLibrary(const char* library, const std::wstring& dir)
{
    CopyFileW(Widen(library).c_str(), (dir + L"\\" ZK_ENCODER_LIBRARY_W).c_str(), FALSE);
    CopyFileW(Widen(ZK_PRODUCT_ENCODER_IMPORT).c_str(), (dir + L"\\ZKLog.dll").c_str(), FALSE);
}

// A fresh install directory holding the given library as js.dll.
class WriteSubSalesIdTest : public testing::Test {
protected:
    void TearDown() override { RemoveTree(dir_); }  // a library still loaded keeps its file
    std::string Written() const { return ReadFileOrEmpty(dir_ + L"\\config\\subSalesID.txt"); }
    bool FileWritten() const { return FileExists(dir_ + L"\\config\\subSalesID.txt"); }

    std::wstring dir_ = FreshDirectory(L"subsales");
};

TEST_F(WriteSubSalesIdTest, StoresTheEncodedIdInTheConfigFolder)
{
    PlaceLibrary(ZK_PRODUCT_ENCODER, dir_);
    EXPECT_EQ(WriteSubSalesId("C:\\dl\\setup+A1.exe", dir_), 1);
    // 'A' is 0x41 and XOR 0x5A gives 0x1B; '1' is 0x31 and gives 0x6B.
    EXPECT_EQ(Written(), "1B6B") << "the stand-in writes each byte XOR 0x5A in hex";
}

TEST_F(WriteSubSalesIdTest, ReplacesAnEarlierFileAndWritesInTextMode)
{
    PlaceLibrary(ZK_TEST_ENCODER, dir_);
    // These 18 bytes are longer than the first case's output, so a file that was overwritten but
    // not cut would show its old end.
    WriteFileBytes(dir_ + L"\\config\\subSalesID.txt", "earlier and longer");
    // Each ID draws a different output from the test library. Text mode stores a line feed as CR
    // LF, 500 bytes is the most that is written, and an empty output still counts as success and
    // leaves an empty file. The cases share one file, so the last one must also clear the 500
    // bytes before it.
    struct {
        const char* installer;
        std::string written;
    } cases[] = {
        {"C:\\dl\\setup+LINES.exe", "a\r\nb"},
        {"C:\\dl\\setup+LONG.exe", std::string(500, 'L')},
        {"C:\\dl\\setup+EMPTY.exe", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WriteSubSalesId(c.installer, dir_), 1) << c.installer;
        EXPECT_TRUE(FileWritten()) << c.installer;
        EXPECT_EQ(Written(), c.written) << c.installer;
    }
}

TEST_F(WriteSubSalesIdTest, WritesNothingWhenTheEncoderCannotBeUsed)
{
    struct {
        const char* what;
        const char* library;  // nullptr: no js.dll
        const char* installer;
    } cases[] = {
        {"no ID", ZK_PRODUCT_ENCODER, "C:\\dl\\setup.exe"},
        {"no " ZK_ENCODER_LIBRARY, nullptr, "C:\\dl\\setup+A1.exe"},
        {"no export", ZK_MISSING_ENCODER, "C:\\dl\\setup+A1.exe"},
        {"a failing export", ZK_PRODUCT_ENCODER, "C:\\dl\\setup+FAIL1.exe"},
    };
    for (const auto& c : cases) {
        // Each case needs a directory of its own, because the presence of the config folder is
        // checked too and an earlier case would leave one behind.
        std::wstring dir = FreshDirectory(L"subsales");
        if (c.library)
            PlaceLibrary(c.library, dir);
        EXPECT_EQ(WriteSubSalesId(c.installer, dir), 0) << c.what;
        EXPECT_FALSE(FileExists(dir + L"\\config\\subSalesID.txt")) << c.what;
        // The config folder is made as soon as there is an ID, even if the library then turns out
        // to be unusable; only the case without an ID leaves the directory untouched. The
        // std::string makes this compare text rather than pointers.
        EXPECT_EQ(DirectoryExists(dir + L"\\config"), c.installer != std::string("C:\\dl\\setup.exe")) << c.what;
        RemoveTree(dir);
    }
}

TEST_F(WriteSubSalesIdTest, LeavesAnEarlierFileWhenTheExportFails)
{
    PlaceLibrary(ZK_PRODUCT_ENCODER, dir_);
    WriteFileBytes(dir_ + L"\\config\\subSalesID.txt", "earlier");
    // The export's failure has to be known before the file is opened for writing, since opening it
    // would already empty it.
    EXPECT_EQ(WriteSubSalesId("C:\\dl\\setup+FAILED.exe", dir_), 0);
    EXPECT_EQ(Written(), "earlier");
}

}  // namespace
