/*
 * Checks the steps that turn the configured install directory into a usable path, first as
 * functions on strings and then on the fixed-size slot that holds the text. Resolving expands the
 * template or anchors a relative path, normalising puts the slot into slash form and returns a
 * native UTF-16 copy, and restoring turns the slot back to backslashes. Two limits run through the
 * tables: a text may have at most 259 bytes, and a 0x5C that is the second byte of a code page 936
 * character is not a separator.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "engine/install_dir.h"
#include "support/installer_run.h"

namespace {

// Code page 936 texts used below.
const std::string kTrail5C = "\x81\x5C";          // one character whose second byte is the backslash
const std::string kGames = "\xD3\xCE\xCF\xB7";    // two characters, second bytes 0xCE and 0xB7

// Stands in for the process environment. An unset variable and an empty one both come back as an
// empty string, so the code under test cannot tell them apart.
EnvironmentLookup Environment(std::map<std::string, std::string> values)
{
    // The map is captured by value because the lookup is used after this function has returned.
    return [values](const std::string& name) {
        auto found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    };
}

// A slot followed by guard bytes: a step that writes past the slot changes them.
struct GuardedSlot {
    Slot slot;
    char guard[16];

    explicit GuardedSlot(const std::string& text)
    {
        // The guard is filled before the text is stored, so an overrun in that first store would
        // show as well.
        std::memset(guard, 0x7F, sizeof guard);
        StoreSlotText(slot, text);
    }
    bool GuardIntact() const
    {
        for (char c : guard)
            if (c != 0x7F)
                return false;
        // The slot's last byte must be zero too: a text that runs to the very end without a
        // terminator leaves the guard untouched but fails here.
        return slot[kSlotBytes - 1] == '\0';
    }
};

TEST(ResolvedInstallDir, TurnsTheTemplateOrARelativePathIntoADirectory)
{
    const std::string kTemplate = "{PROGRAMFILES}/zelkor_qmbt";
    struct {
        const char* what;
        std::string text;
        std::map<std::string, std::string> environment;
        std::string currentDirectory;
        std::string expected;
    } cases[] = {
        {"variable set", kTemplate, {{"PROGRAMFILES", "C:\\Program Files (x86)"}}, "C:\\w",
         "C:\\Program Files (x86)\\zelkor_qmbt"},
        {"variable unset", kTemplate, {}, "C:\\w", "C:\\program files\\zelkor"},
        {"variable empty", kTemplate, {{"PROGRAMFILES", ""}}, "C:\\w", "C:\\program files\\zelkor"},
        {"value ending in a separator", kTemplate, {{"PROGRAMFILES", "D:\\Apps\\"}}, "C:\\w", "D:\\Apps\\zelkor_qmbt"},
        {"value ending in a character whose second byte is 0x5C", kTemplate,
         {{"PROGRAMFILES", "D:\\" + kTrail5C}}, "C:\\w", "D:\\" + kTrail5C + "\\zelkor_qmbt"},
        {"value ending in a separator after a double-byte character", kTemplate,
         {{"PROGRAMFILES", "D:\\" + kGames + "\\"}}, "C:\\w", "D:\\" + kGames + "\\zelkor_qmbt"},
        {"relative value", "zelkor", {}, "C:\\work dir", "C:\\work dir\\zelkor"},
        {"relative value, current directory unreadable", "zelkor", {}, "", "zelkor"},
        {"drive path with slashes", "D:/Games/zk", {}, "C:\\w", "D:\\Games\\zk"},
        {"template without its closing brace", "{PROGRAMFILES", {}, "C:\\w", "C:\\w\\{PROGRAMFILES"},
    };
    // An unusable variable leads to a fixed directory ending in zelkor, not to the template's own
    // zelkor_qmbt. A value that ends in a real separator gets no second one, while a value whose
    // last byte is the 0x5C of a double-byte character still needs one.
    for (const auto& c : cases)
        EXPECT_EQ(ResolvedInstallDir(c.text, Environment(c.environment), c.currentDirectory), c.expected) << c.what;
}

TEST(ResolvedInstallDir, NeverGrowsPast259Bytes)
{
    const std::string kTemplate = "{PROGRAMFILES}/zelkor_qmbt";  // sub-path of 11 bytes
    std::string fits = "D:\\" + std::string(259 - 3 - 12, 'p');  // with '\\' and the sub-path: 259 bytes
    std::string tooLong = fits + "p";
    // Anchored to "C:\ccccc", this makes 8 + 1 + 250 = 259 bytes, which fits. One more 'c' makes
    // 260, and the relative text then comes back unchanged.
    std::string relative(250, 'r');
    struct {
        const char* what;
        std::string text;
        std::string value;
        std::string currentDirectory;
        std::string expected;
    } cases[] = {
        {"expansion of exactly 259 bytes", kTemplate, fits, "C:\\w", fits + "\\zelkor_qmbt"},
        {"expansion of 260 bytes: the variable is no use", kTemplate, tooLong, "C:\\w", "C:\\program files\\zelkor"},
        {"anchoring to 259 bytes", relative, "", "C:\\" + std::string(5, 'c'), "C:\\ccccc\\" + relative},
        {"anchoring to 260 bytes: refused", relative, "", "C:\\" + std::string(6, 'c'), relative},
        {"259-byte drive path", "D:/" + std::string(256, 'd'), "", "C:\\w", "D:\\" + std::string(256, 'd')},
    };
    for (const auto& c : cases) {
        // Rows that do not use the template pass an empty value, which has no effect on them.
        std::string resolved = ResolvedInstallDir(c.text, Environment({{"PROGRAMFILES", c.value}}), c.currentDirectory);
        EXPECT_EQ(resolved, c.expected) << c.what;
        EXPECT_LE(resolved.size(), kMaxSlotText) << c.what;
    }
}

TEST(ResolveInstallDir, ReadsTheProcessEnvironmentIntoTheSlot)
{
    struct {
        const char* what;
        std::wstring value;
        std::string expected;
    } cases[] = {
        {"set", L"C:\\Program Files (x86)", "C:\\Program Files (x86)\\zelkor_qmbt"},
        {"too long for the 260-byte lookup", L"C:\\" + std::wstring(300, L'v'), "C:\\program files\\zelkor"},
    };
    for (const auto& c : cases) {
        // The variable has to be in place before the slot is resolved, since ResolveInstallDir
        // takes no lookup and reads the real environment. The second value has 303 characters, and
        // it must lead to the fallback rather than to a shortened path.
        testing_support::ScopedEnvironment programFiles(L"PROGRAMFILES", c.value);
        GuardedSlot dir("{PROGRAMFILES}/zelkor_qmbt");
        ResolveInstallDir(dir.slot);
        EXPECT_EQ(SlotText(dir.slot), c.expected) << c.what;
        EXPECT_TRUE(dir.GuardIntact()) << c.what;
    }
}

TEST(ReplaceQuestionMarks, TurnsEveryQuestionMarkIntoASpace)
{
    GuardedSlot dir("D:\\??\\a?b");
    ReplaceQuestionMarks(dir.slot);
    EXPECT_EQ(SlotText(dir.slot), "D:\\  \\a b");

    // With 259 question marks the terminator sits in the slot's last byte, so a replacement that
    // ran one byte too far would damage it.
    GuardedSlot full(std::string(259, '?'));
    ReplaceQuestionMarks(full.slot);
    EXPECT_EQ(SlotText(full.slot), std::string(259, ' '));
    EXPECT_TRUE(full.GuardIntact());
}

TEST(SlashFormOf, TrimsSpacesTurnsSeparatorsAndAppendsOne)
{
    struct {
        const char* what;
        std::string text;
        std::string slash;
        std::string native;
    } cases[] = {
        {"trailing separator and spaces", "D:\\Games\\   ", "D:/Games/", "D:\\Games\\"},
        {"spaces inside stay", "C:\\Program Files\\zelkor_qmbt", "C:/Program Files/zelkor_qmbt/",
         "C:\\Program Files\\zelkor_qmbt"},
        {"mixed separators", "C:/a\\b", "C:/a/b/", "C:\\a\\b"},
        {"a second byte 0x5C is no separator", "D:\\" + kTrail5C, "D:/" + kTrail5C + "/", "D:\\" + kTrail5C},
        {"a separator after a double-byte character is one", "D:\\" + kGames + "\\zk", "D:/" + kGames + "/zk/",
         "D:\\" + kGames + "\\zk"},
        {"the first byte is never trimmed", "   ", " /", " "},
    };
    // Trimming comes before the check for a trailing separator: "D:\Games\" followed by spaces
    // ends in a separator once they are gone, so no second '/' is added. The native form is
    // trimmed too but gains no separator; it keeps one only if the text had it. A text of spaces
    // alone keeps its first byte, giving " /".
    for (const auto& c : cases) {
        SlashForm form = SlashFormOf(c.text);
        EXPECT_EQ(form.text, c.slash) << c.what;
        EXPECT_EQ(form.native, c.native) << c.what;
    }
}

TEST(NormaliseInstallDir, RefusesASlashFormThatWouldNotFit)
{
    // 3 + 255 = 258 bytes, so the appended '/' brings the slash form to exactly 259. One more 'n'
    // would need 260 bytes, and the slot then keeps its old text, backslash included. The row with
    // spaces has 250 bytes before them and ends at 251.
    std::string dir258 = "D:\\" + std::string(255, 'n');
    struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"258 bytes: the '/' fits", dir258, "D:/" + std::string(255, 'n') + "/"},
        {"259 bytes ending in a separator", dir258 + "\\", "D:/" + std::string(255, 'n') + "/"},
        {"259 bytes of which spaces are trimmed", dir258.substr(0, 250) + std::string(9, ' '),
         "D:/" + std::string(247, 'n') + "/"},
        {"259 bytes without a separator: refused", dir258 + "n", dir258 + "n"},
    };
    for (const auto& c : cases) {
        GuardedSlot dir(c.text);
        std::wstring native = NormaliseInstallDir(dir.slot);
        EXPECT_EQ(SlotText(dir.slot), c.expected) << c.what;
        // The returned path has backslashes in the refused row as well, so callers get a native
        // path either way.
        EXPECT_EQ(native.substr(0, 3), L"D:\\") << c.what;
        EXPECT_TRUE(dir.GuardIntact()) << c.what;
    }
}

TEST(NormaliseInstallDir, MakesTheNativeCopyInUtf16)
{
    GuardedSlot dir("D:\\" + kGames + "\\" + kTrail5C + "  ");
    // The byte pairs D3 CE, CF B7 and 81 5C become one UTF-16 character each. Converting byte by
    // byte, or splitting at the last 0x5C, would give a different path.
    EXPECT_EQ(NormaliseInstallDir(dir.slot), L"D:\\\u6e38\u620f\\\u4e57");
    EXPECT_EQ(SlotText(dir.slot), "D:/" + kGames + "/" + kTrail5C + "/");
}

TEST(BackslashFormOf, TurnsSlashesBackAndDropsOneTrailingSeparator)
{
    struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"slash form", "D:/Games/", "D:\\Games"},
        {"separator after a character ending in 0x5C", "D:/" + kTrail5C + "/", "D:\\" + kTrail5C},
        {"a character ending in 0x5C stays whole", "D:\\" + kTrail5C, "D:\\" + kTrail5C},
        {"separator after a double-byte character", "D:/" + kGames + "/", "D:\\" + kGames},
        {"only one separator goes", "D:/Games//", "D:\\Games\\"},
        {"drive root", "C:/", "C:"},
        {"a lone separator", "/", ""},
        {"259 bytes", "D:/" + std::string(255, 'b') + "/", "D:\\" + std::string(255, 'b')},
    };
    // One separator goes, whatever is left: "D:/Games//" still ends in a backslash, "C:/" becomes
    // the bare drive "C:", and "/" becomes empty.
    for (const auto& c : cases)
        EXPECT_EQ(BackslashFormOf(c.text), c.expected) << c.what;
}

TEST(RestoreBackslashes, UndoesTheSlashFormInTheSlot)
{
    // None of these ends in a separator, because such a path does not survive the round trip:
    // "D:\Games\" and "D:\Games" share the slash form "D:/Games/". The longest has 257 bytes, so
    // its slash form still fits.
    for (const std::string& original : {std::string("D:\\Games"), "D:\\" + kGames + "\\" + kTrail5C,
                                        "D:\\" + std::string(254, 'r')}) {
        GuardedSlot dir(original);
        NormaliseInstallDir(dir.slot);
        RestoreBackslashes(dir.slot);
        EXPECT_EQ(SlotText(dir.slot), original);
        EXPECT_TRUE(dir.GuardIntact());
    }
}

}  // namespace
