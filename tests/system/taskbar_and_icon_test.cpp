#include <gtest/gtest.h>

#include "product/product_names.h"
#include "system/icon_animation.h"
#include "system/taskbar_pin.h"

namespace {

TEST(ShouldRunPinVerb, RunsBelowVersionTenAndWhenTheVersionIsUnknown)
{
    // When the version is not known the number is ignored: 10 stops the verb in a known version
    // but not in an unknown one.
    struct {
        bool known;
        DWORD major;
        bool pin;
    } cases[] = {
        {true, 5, true}, {true, 6, true}, {true, 9, true}, {true, 10, false}, {true, 11, false}, {false, 0, true},
        {false, 10, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShouldRunPinVerb(c.known, c.major), c.pin) << c.known << " " << c.major;
}

TEST(QueryWindowsMajorVersion, ReportsTheVersionOfThisWindows)
{
    // RtlGetVersion, like the query, reports the version whatever the
    // program's manifest declares (GetVersionEx does not).
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    // ntdll.dll is loaded in every Windows process, so GetModuleHandleW finds it and there is no
    // reference to release.
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    ASSERT_NE(rtlGetVersion, nullptr);
    OSVERSIONINFOW version = {};
    // The structure's size must be set before the call.
    version.dwOSVersionInfoSize = sizeof version;
    rtlGetVersion(&version);
    DWORD major = 0;
    ASSERT_TRUE(QueryWindowsMajorVersion(major));
    EXPECT_EQ(major, version.dwMajorVersion);
}

TEST(IconAnimationCommandLine, QuotesTheToolOfThisWindowsAndAppendsTheName)
{
    // Only the program's path is quoted, as it can contain spaces; the switch and the name follow
    // bare. The name is passed on as code page 936 bytes.
    struct {
        const char* dir;
        bool sixtyFour;
        const char* line;
    } cases[] = {
        {"C:\\Program Files\\zk", true,
         "\"C:\\Program Files\\zk\\ZKQuick64.exe\" " ZK_ICON_ANIMATION_SWITCH " Zelkor_\xD7\xA8\xB0\xE6"},
        {"C:\\Program Files\\zk", false,
         "\"C:\\Program Files\\zk\\ZKQuick.exe\" " ZK_ICON_ANIMATION_SWITCH " Zelkor_\xD7\xA8\xB0\xE6"},
    };
    for (const auto& c : cases) {
        std::string line;
        ASSERT_TRUE(IconAnimationCommandLine(c.dir, "Zelkor_\xD7\xA8\xB0\xE6", c.sixtyFour, line));
        EXPECT_EQ(line, c.line);
    }
}

TEST(IconAnimationCommandLine, RefusesALineOfMoreThan309Bytes)
{
    const std::string name(30, 'n');
    // "\"" dir "\\ZKQuick64.exe\" " ZK_ICON_ANIMATION_SWITCH " " name: dir + 48 + 30 bytes
    const std::string fits(309 - 48 - 30, 'd');
    std::string line = "unchanged";
    EXPECT_TRUE(IconAnimationCommandLine(fits, name, true, line));
    EXPECT_EQ(line.size(), 309u);
    // The accepted call has overwritten the text, so it is set again to show that a refusal leaves
    // the output alone.
    line = "unchanged";
    EXPECT_FALSE(IconAnimationCommandLine(fits + "d", name, true, line));
    EXPECT_EQ(line, "unchanged");
    // 233 bytes of directory fit here, because the rest takes 46 instead of 48: 233 + 46 + 30 =
    // 309.
    EXPECT_TRUE(IconAnimationCommandLine(fits + "dd", name, false, line)) << ZK_ICON_ANIMATION_TOOL " is two bytes shorter";
}

// Takes the place of IsWow64Process, whose return value says whether the call worked while the
// answer goes through the pointer. This one answers as for a 32-bit process on 64-bit Windows.
BOOL WINAPI AnswersWow64(HANDLE, PBOOL wow64)
{
    *wow64 = TRUE;
    return TRUE;
}

BOOL WINAPI AnswersNative(HANDLE, PBOOL wow64)
{
    *wow64 = FALSE;
    return TRUE;
}

BOOL WINAPI Fails(HANDLE, PBOOL wow64)
{
    *wow64 = TRUE;  // not to be believed: the call failed
    return FALSE;
}

// Which icon-animation tool runs, from the build and the system's answer.
TEST(IsSixtyFourBitWindows, ChoosesTheIconToolFromTheAnswer)
{
    // A 64-bit build needs no question to the system, so it passes no function. For a 32-bit build
    // only a successful call that answers TRUE selects the 64-bit tool; a failed or absent
    // function falls back to the 32-bit one.
    struct {
        const char* what;
        bool sixtyFourBitBuild;
        IsWow64ProcessFn isWow64;
        const char* tool;
    } cases[] = {
        {"64-bit build", true, nullptr, ZK_ICON_ANIMATION_TOOL64},
        {"32-bit build under WOW64", false, AnswersWow64, ZK_ICON_ANIMATION_TOOL64},
        {"32-bit build on 32-bit Windows", false, AnswersNative, ZK_ICON_ANIMATION_TOOL},
        {"IsWow64Process fails", false, Fails, ZK_ICON_ANIMATION_TOOL},
        {"IsWow64Process missing (an old release)", false, nullptr, ZK_ICON_ANIMATION_TOOL},
    };
    for (const auto& c : cases) {
        std::string line;
        ASSERT_TRUE(IconAnimationCommandLine("C:\\zk", "n", IsSixtyFourBitWindows(c.sixtyFourBitBuild, c.isWow64), line));
        EXPECT_EQ(line, std::string("\"C:\\zk\\") + c.tool + "\" " ZK_ICON_ANIMATION_SWITCH " n") << c.what;
    }
}

}  // namespace
