/*
 * Checks byte for byte what UninstallRecord builds: a 64-byte shortcut file name, a 128-byte
 * display name, then 128 bytes per line. Slots turns plain texts into the slot array the function
 * reads, and Padded builds the expected fields. One test varies the lines, the other fills both
 * name fields to their last byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/uninstall_data.h"

namespace {

std::string Padded(std::string text, size_t bytes)
{
    text.resize(bytes, '\0');
    return text;
}

// Zero-filled slots holding the texts, as the manifest's tables hold them.
std::unique_ptr<Slot[]> Slots(const std::vector<std::string>& texts)
{
    // The trailing () zero-fills the slots, and those zeros terminate the texts. The copy below
    // checks no length, so a text has to be shorter than a Slot.
    std::unique_ptr<Slot[]> slots(new Slot[texts.size() + 1]());
    for (size_t i = 0; i < texts.size(); ++i)
        std::memcpy(slots[i], texts[i].data(), texts[i].size());
    return slots;
}

TEST(UninstallRecord, LaysOutTheNamesAndOne128ByteFieldPerLine)
{
    const std::string name = "Zk\xCD\xF8\xB0\xC9";  // code page 936 bytes go in unchanged
    struct {
        const char* what;
        std::vector<std::string> lines;
        std::string expected;
    } cases[] = {
        {"no lines: 192 bytes", {}, Padded(name + ".lnk", 64) + Padded("Display", 128)},
        {"two lines", {"48162037_2016/3.10330.24030", "Tallyfen.exe x uninstall"},
         Padded(name + ".lnk", 64) + Padded("Display", 128) + Padded("48162037_2016/3.10330.24030", 128) +
             Padded("Tallyfen.exe x uninstall", 128)},
        {"a line of 200 bytes is cut to 128, without a terminator", {std::string(200, 'L'), "next"},
         Padded(name + ".lnk", 64) + Padded("Display", 128) + std::string(128, 'L') + Padded("next", 128)},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Slot[]> slots = Slots(c.lines);
        std::string record = UninstallRecord(name.c_str(), "Display", slots.get(), static_cast<int>(c.lines.size()));
        // Two lines make 192 + 2 * 128 = 448 bytes; a cut line still takes exactly one field.
        EXPECT_EQ(record.size(), 192 + 128 * c.lines.size()) << c.what;
        EXPECT_TRUE(record == c.expected) << c.what;
    }
}

TEST(UninstallRecord, KeepsTheLongestNamesTheBuildAllows)
{
    std::string shortcut(59, 'S');  // with ".lnk" and its terminator: 64 bytes
    std::string display(127, 'D');
    // A count of 0 means no line is read, so the table may be null.
    std::string record = UninstallRecord(shortcut.c_str(), display.c_str(), nullptr, 0);
    EXPECT_TRUE(record == shortcut + ".lnk" + '\0' + display + '\0');
}

}  // namespace
