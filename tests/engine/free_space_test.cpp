/*
 * Checks the conversion of byte counts to megabytes, the drive prefix taken from a path, and the
 * free space reported for a path. The first two are plain table tests, while the last also asks
 * the real machine and needs a prepared drive Y:.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/free_space.h"

namespace {

constexpr uint64_t kMiB = 1048576;

TEST(Megabytes, CountsWholeAndPartMebibytes)
{
    struct {
        uint64_t bytes;
        float expected;
    } cases[] = {
        {0, 0.0f},
        {22 * kMiB, 22.0f},
        {21 * kMiB + kMiB / 2, 21.5f},
        {kMiB / 2, 0.5f},
        {(uint64_t{5} << 32) + 3 * kMiB, 5 * 4096.0f + 3},
        {uint64_t{2} * 1024 * 1024 * kMiB, 2097152.0f},  // 2 TiB: beyond 32 bits
    };
    // The row with 5 << 32 expects 5 * 4096 + 3 = 20483; a count cut to 32 bits would give 3.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Megabytes(c.bytes), c.expected) << c.bytes;
}

TEST(DriveOf, TakesALetterAndAColon)
{
    struct {
        const wchar_t* path;
        const wchar_t* drive;
    } cases[] = {
        {L"C:\\Program Files\\zk", L"C:"}, {L"d:/games", L"d:"},  {L"X:", L"X:"},
        {L"\\\\server\\share\\zk", L""},   {L"zk\\sub", L""},     {L"1:\\x", L""},
        {L"C", L""},                       {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DriveOf(c.path), c.drive) << c.path;
}

TEST(FreeMegabytes, IsZeroForAPathWithoutADrive)
{
    EXPECT_EQ(FreeMegabytes(L"\\\\server\\share\\zk"), 0.0f);
    EXPECT_EQ(FreeMegabytes(L"zk"), 0.0f);
}

TEST(FreeMegabytes, MeasuresADriveOfExactly22Mebibytes)
{
    // Y: is an empty 22 MiB drive (scripts/small-drives.sh).
    EXPECT_EQ(FreeMegabytes(L"Y:\\zelkor_qmbt"), 22.0f);
    // The space on C: varies by machine, so only its sign can be checked.
    EXPECT_GT(FreeMegabytes(L"C:\\"), 0.0f);
}

}  // namespace
