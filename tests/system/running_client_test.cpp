// Finding a running client: marked windows and processes by file name.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "system/running_client.h"

namespace {

constexpr wchar_t kMarker[] = L"{0F3C1D2E-7A55-4C1B-9E0D-5B2C7E1A9F44}";  // this test's own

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

class MarkedWindows : public testing::Test {
protected:
    void SetUp() override
    {
        outer_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        middle_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, outer_, nullptr, nullptr, nullptr);
        inner_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, middle_, nullptr, nullptr, nullptr);
    }
    void TearDown() override { DestroyWindow(outer_); }

    HWND outer_ = nullptr, middle_ = nullptr, inner_ = nullptr;
};

TEST_F(MarkedWindows, OnlyAMarkerHoldingTheWindowsOwnHandleCounts)
{
    EXPECT_EQ(FindMarkedTopLevel(kMarker), nullptr);
    SetPropW(outer_, kMarker, middle_);  // another handle
    EXPECT_FALSE(CarriesMarker(outer_, kMarker));
    EXPECT_EQ(FindMarkedTopLevel(kMarker), nullptr);
    SetPropW(outer_, kMarker, outer_);
    EXPECT_TRUE(CarriesMarker(outer_, kMarker));
    EXPECT_EQ(FindMarkedTopLevel(kMarker), outer_);
}

TEST_F(MarkedWindows, InnerMarkerIsFoundAtAnyDepthBelowTheOuterWindow)
{
    constexpr wchar_t kInner[] = L"{0F3C1D2E-7A55-4C1B-9E0D-5B2C7E1A9F45}";
    SetPropW(inner_, kInner, inner_);
    EXPECT_EQ(FindMarkedPair(kMarker, kInner), nullptr) << "no outer window yet";
    SetPropW(outer_, kMarker, outer_);
    EXPECT_EQ(FindMarkedBelow(outer_, kInner), inner_);
    EXPECT_EQ(FindMarkedPair(kMarker, kInner), inner_);
}

}  // namespace
