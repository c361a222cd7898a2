/*
 * Checks how an install directory and a manifest entry become a path (JoinInstallPath) or a quoted
 * command line (QuoteInstallCommand). Both want the directory in its slash form with a trailing
 * '/', and both leave the output text alone when they refuse. The tests show that by reusing one
 * output variable across calls.
 */
#include <gtest/gtest.h>

#include "engine/worker_paths.h"

namespace {

TEST(JoinInstallPath, LeavesOutALeadingSlashOfTheEntry)
{
    std::string path;
    ASSERT_TRUE(JoinInstallPath("C:/Games/zk/", "config/nodes.txt", path));
    EXPECT_EQ(path, "C:/Games/zk/config/nodes.txt");
    // The second join writes into the same string, so it must replace the earlier path, not append
    // to it.
    ASSERT_TRUE(JoinInstallPath("C:/Games/zk/", "/tips.txt", path));
    EXPECT_EQ(path, "C:/Games/zk/tips.txt");
}

TEST(JoinInstallPath, RefusesWhatWouldNotFitASlot)
{
    std::string dir = "C:/" + std::string(250, 'd') + "/";  // 254 bytes
    std::string path = "unchanged";
    EXPECT_TRUE(JoinInstallPath(dir.c_str(), "a.txt", path));   // 259
    EXPECT_EQ(path.size(), 259u);
    path = "unchanged";
    EXPECT_FALSE(JoinInstallPath(dir.c_str(), "ab.txt", path));  // 260
    EXPECT_EQ(path, "unchanged");
}

TEST(QuoteInstallCommand, QuotesTheDirectoryAndTheProgramTogether)
{
    // The closing quote goes before the entry's first space, and the rest follows unchanged:
    // "a.exe  x" keeps both spaces outside the quotes. Directory bytes are read as code page 936.
    struct {
        const char* dir;
        const char* entry;
        const wchar_t* line;
    } cases[] = {
        {"C:/Program Files/zk/", "Tallyfen.exe 48162037_2016/3.10330.24030/0 install",
         L"\"C:/Program Files/zk/Tallyfen.exe\" 48162037_2016/3.10330.24030/0 install"},
        {"D:/g/", "run.exe", L"\"D:/g/run.exe\""},
        {"D:/\xD3\xCE\xCF\xB7/", "a.exe  x", L"\"D:/\u6e38\u620f/a.exe\"  x"},
    };
    for (const auto& c : cases) {
        std::wstring line;
        ASSERT_TRUE(QuoteInstallCommand(c.dir, c.entry, line)) << c.entry;
        EXPECT_EQ(line, c.line);
    }
}

TEST(QuoteInstallCommand, RefusesALineLongerThan259Characters)
{
    std::string dir = "C:/" + std::string(240, 'd') + "/";  // 244 characters
    std::wstring line = L"unchanged";
    EXPECT_TRUE(QuoteInstallCommand(dir.c_str(), "a.exe 123456", line));  // 244 + 2 + 12 = 258
    EXPECT_FALSE(QuoteInstallCommand(dir.c_str(), "a.exe 12345678", line));
    // The refused line would have had 244 + 2 + 14 = 260 characters; the 258 are still those of
    // the accepted one.
    EXPECT_EQ(line.size(), 258u);
}

// A directory whose slash form did not fit its slot stays without the '/':
// joined, "...\\zk" and "Tallyfen.exe" would name the sibling "...\\zkTallyfen.exe".
TEST(WorkerJoins, RefuseADirectoryWithoutItsTrailingSlash)
{
    std::string path = "unchanged";
    std::wstring line = L"unchanged";
    for (const char* dir : {"C:\\Games\\zk", "C:/Games/zk", "C:/Games/zk\\", ""}) {
        EXPECT_FALSE(JoinInstallPath(dir, "Tallyfen.exe", path)) << dir;
        EXPECT_FALSE(QuoteInstallCommand(dir, "Tallyfen.exe 1 install", line)) << dir;
    }
    // Checked once after the loop: a single refusal that wrote to its output would show here.
    EXPECT_EQ(path, "unchanged");
    EXPECT_EQ(line, L"unchanged");
    EXPECT_TRUE(JoinInstallPath("C:/Games/zk/", "Tallyfen.exe", path)) << "the control: the slash form joins";
    EXPECT_TRUE(QuoteInstallCommand("C:/Games/zk/", "Tallyfen.exe 1 install", line));
}

}  // namespace
