// Finding a running client by its window markers (a window counts only when
// its property holds its own handle, and the inner marker is looked for below
// the marked main window only) and its process by file name.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "system/running_client.h"

namespace {

class MarkedWindows : public testing::Test {
protected:
    void SetUp() override
    {
        main_ = CreateWindowExW(0, L"STATIC", L"client", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        inner_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, main_, nullptr, nullptr, nullptr);
        ASSERT_TRUE(main_ && inner_);
    }
    void TearDown() override { DestroyWindow(main_); }

    HWND main_ = nullptr;
    HWND inner_ = nullptr;
};

// A marker of this test's own: a client left running by another test cannot answer for it.
constexpr wchar_t kTestMarker[] = L"{6B1D0C55-8E61-4F0A-9D2B-5C7E3A1F0D42}";

TEST_F(MarkedWindows, OnlyAPropertyHoldingTheWindowsOwnHandleMarksIt)
{
    EXPECT_EQ(FindMarkedTopLevel(kTestMarker), nullptr);

    SetPropW(main_, kTestMarker, inner_);  // the marker's name, another window's handle
    EXPECT_EQ(FindMarkedTopLevel(kTestMarker), nullptr);

    SetPropW(main_, kTestMarker, main_);
    EXPECT_EQ(FindMarkedTopLevel(kTestMarker), main_);
    RemovePropW(main_, kTestMarker);
    EXPECT_EQ(FindMarkedTopLevel(kTestMarker), nullptr);
}

TEST_F(MarkedWindows, InnerMarkerIsLookedForBelowTheGivenWindow)
{
    EXPECT_EQ(FindMarkedBelow(main_, kClientInnerMarker), nullptr);
    SetPropW(inner_, kClientInnerMarker, main_);
    EXPECT_EQ(FindMarkedBelow(main_, kClientInnerMarker), nullptr);
    SetPropW(inner_, kClientInnerMarker, inner_);
    EXPECT_EQ(FindMarkedBelow(main_, kClientInnerMarker), inner_);
    // A marked window is not below itself, nor found at the top level.
    EXPECT_EQ(FindMarkedBelow(inner_, kClientInnerMarker), nullptr);
}

TEST_F(MarkedWindows, PairFindsTheInnerMarkerAtAnyDepthBelowTheMarkedMain)
{
    HWND deeper = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 2, 2, inner_, nullptr, nullptr, nullptr);
    ASSERT_NE(deeper, nullptr);
    SetPropW(deeper, kClientInnerMarker, deeper);
    EXPECT_EQ(FindMarkedPair(kTestMarker, kClientInnerMarker), nullptr) << "no marked main window yet";
    SetPropW(main_, kTestMarker, main_);
    EXPECT_EQ(FindMarkedPair(kTestMarker, kClientInnerMarker), deeper);
}

std::wstring OwnFileName()
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring full = path;
    return full.substr(full.find_last_of(L"\\/") + 1);
}

TEST(ProcessFinder, MatchesTheWholeFileNameWithItsLetterCase)
{
    const std::wstring own = OwnFileName();
    EXPECT_EQ(FindProcessByFileName(own.c_str()), GetCurrentProcessId());
    std::wstring upper = own;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(towupper(c));
    ASSERT_NE(upper, own);
    EXPECT_EQ(FindProcessByFileName(upper.c_str()), 0u);
    EXPECT_EQ(FindProcessByFileName(own.substr(1).c_str()), 0u);
    EXPECT_EQ(FindProcessByFileName(L"no-such-program.exe"), 0u);
}

}  // namespace
