#include <gtest/gtest.h>

#include <cstring>

#include "base/cp936.h"
#include "manifest/install_manifest.h"
#include "scratch_registry.h"
#include "system/previous_location.h"
#include "system/registry.h"

namespace {

constexpr char kDefaultDir[] = "C:\\Program Files\\zelkor_qmbt";

class PreviousLocation : public testing::Test {
protected:
    void SetUp() override { StoreSlotText(m_.InstallDir, kDefaultDir); }

    // The key is named after the manifest's display name, which is held in code page 936 and has
    // to be widened first.
    std::wstring EntryKey() const { return UninstallKeyPath(Cp936ToWide(m_.DisplayName)); }
    // The byte count is separate from the text so that a value can be stored without its
    // terminating zero. It must not exceed the text plus one zero unit, as the bytes are read
    // straight from the string's buffer.
    void StoreLocation(const std::wstring& text, DWORD bytes, DWORD type = REG_SZ)
    {
        registry_.WriteBytes(L"HKLM", EntryKey(), L"InstallLocation", type, text.c_str(), bytes);
    }

    ScratchRegistry registry_;
    InstallManifest m_ = g_manifest;  // a local record with the edition's values
};

TEST_F(PreviousLocation, TakesTheEarlierInstallsDirectory)
{
    struct {
        std::wstring location;
        const char* installDir;
    } cases[] = {
        {L"D:\\Games\\zk", "D:\\Games\\zk"},
        {L"D:\\\u6e38\u620f\\zk", "D:\\\xD3\xCE\xCF\xB7\\zk"},
        {L"C:\\" + std::wstring(126, L'a'), nullptr},  // 129 characters: the most that fits
    };
    // The cases share one value and one manifest, so each success also has to replace the
    // directory taken before it. "D:\Games\zk" has 11 characters and is stored as 24 bytes; the
    // longest case has 129 and is stored as 260.
    for (const auto& c : cases) {
        StoreLocation(c.location, static_cast<DWORD>((c.location.size() + 1) * 2));
        EXPECT_TRUE(PreviousLocationLookup(m_));
        EXPECT_EQ(Cp936ToWide(m_.InstallDir), c.location);
        if (c.installDir) {
            EXPECT_STREQ(m_.InstallDir, c.installDir);
        }
    }
}

TEST_F(PreviousLocation, KeepsTheDefaultWhenThereIsNothingUsable)
{
    // The three steps build on each other: no key, then a key without the value, then a value of 3
    // + 127 characters and a zero, which is 131 units or 262 bytes.
    EXPECT_FALSE(PreviousLocationLookup(m_)) << "no uninstall entry";
    registry_.Create(L"HKLM", EntryKey());
    EXPECT_FALSE(PreviousLocationLookup(m_)) << "no InstallLocation";
    StoreLocation(L"C:\\" + std::wstring(127, L'a'), 262);
    EXPECT_FALSE(PreviousLocationLookup(m_)) << "130 characters with the zero: more than 260 bytes";
    EXPECT_STREQ(m_.InstallDir, kDefaultDir);
}

// 130 characters stored without a terminating zero fill the 260 bytes exactly.
TEST_F(PreviousLocation, EndsAValueStoredWithoutItsZeroInsideTheBuffer)
{
    std::wstring location = L"C:\\" + std::wstring(127, L'b');
    // A zero right after the counted bytes would be stored with them.
    StoreLocation(location + L"!", 260);
    EXPECT_TRUE(PreviousLocationLookup(m_));
    EXPECT_EQ(Cp936ToWide(m_.InstallDir), location);
}

// The value lies in a key others may have written: it becomes InstallDir only
// when it passes the checks of a command-line directory.
TEST_F(PreviousLocation, KeepsTheDefaultForAMalformedValue)
{
    const DWORD number = 42;
    const struct {
        const char* what;
        std::wstring text;
        DWORD type;
    } table[] = {
        {"empty", L"", REG_SZ},
        {"a number", L"", REG_DWORD},
        {"an expandable text", L"D:\\Games\\zk", REG_EXPAND_SZ},
        {"a quote", L"D:\\Games\" /evil \"x", REG_SZ},
        {"relative", L"rel\\dir", REG_SZ},
        {"a drive root", L"D:\\", REG_SZ},
        {"a share root", L"\\\\server\\share", REG_SZ},
        {"a vanished name", L"D:\\\uac8c\uc784", REG_SZ},
        {"a system folder", L"C:\\windows", REG_SZ},
        {"a stream of a system folder", L"C:\\windows::$INDEX_ALLOCATION", REG_SZ},
        {"a share", L"\\\\server\\share\\zk", REG_SZ},
        {"a device name", L"D:\\Games\\con", REG_SZ},
        {"another installer's switch", L"/DIR=D:\\Games", REG_SZ},
        {"no room for the longest entry", L"C:\\" + std::wstring(110, L'\u6e38'), REG_SZ},  // 223 bytes
    };
    for (const auto& c : table) {
        if (c.type == REG_DWORD)
            registry_.WriteBytes(L"HKLM", EntryKey(), L"InstallLocation", REG_DWORD, &number, sizeof number);
        else
            StoreLocation(c.text, static_cast<DWORD>((c.text.size() + 1) * 2), c.type);
        EXPECT_FALSE(PreviousLocationLookup(m_)) << c.what;
        EXPECT_STREQ(m_.InstallDir, kDefaultDir) << c.what;
    }
    StoreLocation(L"D:\\Games\\zk", 26);
    EXPECT_TRUE(PreviousLocationLookup(m_)) << "the control: a sound value is taken";
}

TEST(InstallLocationToSlot, RefusesATextWhoseSlashFormWouldNotFitAndLeavesTheSlot)
{
    Slot slot = "unchanged";
    // With no entries to join, only the directory's own length decides; that is why 257 bytes pass
    // here while 223 were refused above.
    InstallDirContext nothingJoined;
    std::wstring chinese = L"C:\\" + std::wstring(128, L'\u6e38');  // 259 bytes in code page 936, 260 with its '/'
    EXPECT_FALSE(InstallLocationToSlot(chinese.c_str(), nothingJoined, slot));
    EXPECT_STREQ(slot, "unchanged");
    chinese.pop_back();  // 257 bytes
    EXPECT_TRUE(InstallLocationToSlot(chinese.c_str(), nothingJoined, slot));
    EXPECT_EQ(std::strlen(slot), 257u);
}

}  // namespace
