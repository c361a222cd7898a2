// The one case-insensitive rule: ordinal, a character at a time, by the
// names' UTF-16 whatever the machine's code page or locale.
#include "base/same_name.h"

#include <gtest/gtest.h>

namespace {

template <typename Text>
struct NameCase {
    Text a;
    Text b;
    bool same;
};

TEST(SameName, OrdinalWithoutCase)
{
    const NameCase<const wchar_t*> cases[] = {
        {L"Config\\Area.txt", L"config\\area.txt", true},
        {L"config\\area.txt", L"config\\area.tx", false},  // the control: a prefix is another name
        {L"/VERYSILENT", L"/verysilent", true},
        {L"\u00c9t\u00e9.txt", L"\u00e9T\u00c9.TXT", true},  // letters beyond ASCII fold too
        {L"\u0130", L"i", false},                           // Turkish dotted I: no locale's folding
        {L"\u0131", L"I", false},                           // nor its dotless i
        {L"stra\u00dfe", L"STRASSE", false},                // one character is one character
        {L"\u7f51\u5427", L"\u7f51\u5427", true},
        {L"", L"", true},
        {L"a", L"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameName(c.a, c.b), c.same) << testing::PrintToString(c.a) << " " << testing::PrintToString(c.b);
        // The folded form (the path comparisons') agrees with the comparison.
        EXPECT_EQ(FoldedName(c.a) == FoldedName(c.b), c.same) << testing::PrintToString(c.a);
    }
}

// Code page 936 bytes compare as the characters they are. Under code page
// 1252 the machine's own rule folds 0xC0 ("À") onto 0xE0 ("à"): the leading
// bytes of two different characters ("览" C0 C0 and "嗬" E0 C0 in code page
// 936) would be one name.
TEST(SameName, CodePage936TextsByTheirCharacters)
{
    const NameCase<const char*> cases[] = {
        {"\xc0\xc0", "\xe0\xc0", false},
        {"Config/\xcd\xf8\xb0\xc9.txt", "config/\xcd\xf8\xb0\xc9.TXT", true},
        {"subSalesID.txt", "SUBSALESID.TXT", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameName(std::string(c.a), std::string(c.b)), c.same) << c.a << " " << c.b;
    // The control: read under code page 1252, as a byte rule (CompareStringA)
    // reads them on such a machine, the first pair is one name.
    auto under1252 = [](const char* text) {
        wchar_t wide[8] = {};
        MultiByteToWideChar(1252, 0, text, -1, wide, 8);
        return std::wstring(wide);
    };
    EXPECT_TRUE(SameName(under1252("\xc0\xc0"), under1252("\xe0\xc0")));
}

TEST(EndsWithName, SuffixByTheSameRule)
{
    EXPECT_TRUE(EndsWithName(L"a.LNK", L".lnk"));
    EXPECT_TRUE(EndsWithName(L".lnk", L".lnk"));
    EXPECT_FALSE(EndsWithName(L"a.lnk.txt", L".lnk"));
    EXPECT_FALSE(EndsWithName(L"lnk", L".lnk"));
}

}  // namespace
