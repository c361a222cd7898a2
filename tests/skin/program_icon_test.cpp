// The program's icon made from its group and image bytes: each size the
// wizard asks for, from the program itself and from a module loaded as a
// data file, and none from a group that is cut, empty or names an image the
// module lacks.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/module_bytes.h"
#include "skin/image_ids.h"
#include "skin/program_icon.h"
#include "support/resource_module.h"

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 14;

int IconWidth(HICON icon)
{
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info))
        return 0;
    BITMAP colour = {};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return colour.bmWidth;
}

std::string OwnGroup()
{
    const ModuleResource group = FindModuleResource(GetModuleHandleW(nullptr), RT_GROUP_ICON, skin::kIconGroup);
    return group.bytes ? std::string(reinterpret_cast<const char*>(group.bytes), group.size) : std::string();
}

std::string WithCount(std::string group, WORD count)
{
    group[4] = static_cast<char>(count & 0xFF);
    group[5] = static_cast<char>(count >> 8);
    return group;
}

// Every entry names image `id`.
std::string NamingImage(std::string group, WORD id)
{
    for (size_t at = kHeaderSize; at + kEntrySize <= group.size(); at += kEntrySize) {
        group[at + 12] = static_cast<char>(id & 0xFF);
        group[at + 13] = static_cast<char>(id >> 8);
    }
    return group;
}

TEST(ProgramIcon, EachSizeFromTheProgramItself)
{
    for (int size : {16, 32, 48}) {
        HICON icon = skin::LoadProgramIcon(GetModuleHandleW(nullptr), size, size);
        ASSERT_NE(icon, nullptr) << size;
        EXPECT_EQ(IconWidth(icon), size);
        DestroyIcon(icon);
    }
}

struct GroupCase {
    const char* name;
    std::string group;  // put in the data-file module's group in place of the program's
    bool made;
};

TEST(ProgramIcon, FromADataFileModuleOnlyWhenTheGroupHolds)
{
    const std::string own = OwnGroup();
    ASSERT_GT(own.size(), kHeaderSize + kEntrySize);
    const WORD count = static_cast<WORD>(static_cast<BYTE>(own[4]) | static_cast<BYTE>(own[5]) << 8);
    ASSERT_GT(count, 1);

    const GroupCase kCases[] = {
        // The control: the program's own group, put in the same way, gives the icon.
        {"the program's group", own, true},
        {"group cut after its first entry", own.substr(0, kHeaderSize + kEntrySize), false},
        {"group counting one entry more than it holds", WithCount(own, static_cast<WORD>(count + 1)), false},
        {"group of no entries", WithCount(own.substr(0, kHeaderSize), 0), false},
        {"group shorter than its header", own.substr(0, kHeaderSize - 1), false},
        {"group naming an image the module lacks", NamingImage(own, 999), false},
    };
    for (const GroupCase& c : kCases) {
        SCOPED_TRACE(c.name);
        testing_support::ResourceModule module;
        module.Add(RT_GROUP_ICON, skin::kIconGroup, c.group);
        const HMODULE data = module.Build();
        ASSERT_NE(data, nullptr);
        HICON icon = skin::LoadProgramIcon(data, 32, 32);
        EXPECT_EQ(icon != nullptr, c.made);
        if (icon) {
            EXPECT_EQ(IconWidth(icon), 32);
            DestroyIcon(icon);
        }
    }
}

}  // namespace
