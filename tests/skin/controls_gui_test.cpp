// The six controls in a real window, read back from the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gui_stage.h"
#include "skin/alpha_image.h"
#include "skin/check_button.h"
#include "skin/image_ids.h"
#include "skin/normal_image.h"
#include "skin/percent_static.h"
#include "skin/png_button.h"
#include "skin/skin_image.h"
#include "skin/text_button.h"
#include "support/image_files.h"
#include "support/resource_module.h"
#include "support/screen.h"
#include "support/wait.h"
#include "winfx/app_module.h"

namespace {

using skin_gui::ScreenAt;
using skin_gui::Stage;

constexpr COLORREF kStageColour = RGB(40, 60, 80);
constexpr WORD kButtonStrip = 901, kOverlay = 902, kKeyedImage = 903;
constexpr DWORD kClickable = WS_CHILD | WS_VISIBLE | SS_NOTIFY;

// Frames of 40 x 20. Frame 0: left half opaque red with a 4 x 4 block of
// opaque pure white at (2, 2); right half fully transparent. Frame 1: opaque blue.
std::string ButtonStrip()
{
    testing_support::PngSpec png;
    png.width = 80;
    png.height = 20;
    for (int y = 0; y < 20; ++y) {
        std::string row;
        for (int x = 0; x < 80; ++x) {
            bool white = x >= 2 && x < 6 && y >= 2 && y < 6;
            if (x >= 40)
                row += std::string("\x00\x00\xFF\xFF", 4);
            else if (x >= 20)
                row += std::string("\x00\x00\x00\x00", 4);
            else
                row += white ? std::string("\xFF\xFF\xFF\xFF", 4) : std::string("\xFF\x00\x00\xFF", 4);
        }
        png.rows.push_back(row);
    }
    return EncodePng(png);
}

// 20 x 10: left half opaque green, right half red at alpha 128 (straight).
std::string Overlay()
{
    testing_support::PngSpec png;
    png.width = 20;
    png.height = 10;
    for (int y = 0; y < 10; ++y) {
        std::string row;
        for (int x = 0; x < 20; ++x)
            row += x < 10 ? std::string("\x00\xFF\x00\xFF", 4) : std::string("\xFF\x00\x00\x80", 4);
        png.rows.push_back(row);
    }
    return EncodePng(png);
}

// 10 x 10 RGB: left half pure white, right half green.
std::string KeyedImage()
{
    testing_support::PngSpec png;
    png.width = 10;
    png.height = 10;
    png.colourType = 2;
    for (int y = 0; y < 10; ++y) {
        std::string row;
        for (int x = 0; x < 10; ++x)
            row += x < 5 ? std::string("\xFF\xFF\xFF", 3) : std::string("\x0A\xC8\x0A", 3);
        png.rows.push_back(row);
    }
    return EncodePng(png);
}

// A page background whose every pixel tells where it came from.
COLORREF BackgroundAt(int x, int y)
{
    return RGB(x % 256, y % 256, 77);
}

std::string PatternBackground()
{
    testing_support::PngSpec png;
    png.width = 550;
    png.height = 400;
    png.colourType = 2;
    for (int y = 0; y < 400; ++y) {
        std::string row;
        for (int x = 0; x < 550; ++x) {
            COLORREF c = BackgroundAt(x, y);
            row += {static_cast<char>(GetRValue(c)), static_cast<char>(GetGValue(c)), static_cast<char>(GetBValue(c))};
        }
        png.rows.push_back(row);
    }
    return EncodePng(png);
}

bool Near(COLORREF a, COLORREF b, int tolerance = 1)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::string Show(COLORREF c)
{
    char text[32];
    snprintf(text, sizeof text, "RGB(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

class Controls : public ::testing::Test {
protected:
    // One stage for the suite: showing and destroying a window under X takes a while.
    static void SetUpTestSuite()
    {
        module_ = new testing_support::ResourceModule;
        module_->Add(L"PNG", kButtonStrip, ButtonStrip());
        module_->Add(L"PNG", kOverlay, Overlay());
        module_->Add(L"PNG", kKeyedImage, KeyedImage());
        module_->Add(L"PNG", skin::kPageBackground, PatternBackground());
        ASSERT_NE(module_->Build(), nullptr);
        stage_ = new Stage({100, 100, 500, 400}, kStageColour);
    }
    static void TearDownTestSuite()
    {
        delete stage_;
        stage_ = nullptr;
        delete module_;
        module_ = nullptr;
    }
    // Each test starts on a freshly painted, empty stage with the pointer away.
    void SetUp() override
    {
        winfx::Module().SetResourceInstance(module_->Handle());
        skin_gui::MovePointer({5, 5});
        RedrawWindow(stage_->Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        skin_gui::Settle(50);
        stage_->buttons.clear();
    }
    void TearDown() override { winfx::Module().SetResourceInstance(nullptr); }

    HWND StageWindow() const { return stage_->Window(); }

    static testing_support::ResourceModule* module_;
    static Stage* stage_;
};

testing_support::ResourceModule* Controls::module_ = nullptr;
Stage* Controls::stage_ = nullptr;

TEST_F(Controls, PngButtonLooksFollowItsState)
{
    skin::CPngButton button;
    ASSERT_TRUE(button.Create(StageWindow(), {20, 20, 60, 40}, L"PngButton", kClickable, 0, 2000, kButtonStrip));
    skin_gui::Settle();
    EXPECT_EQ(button.GetState(), skin::CPngButton::kNormal);
    HWND w = button.Handle();
    EXPECT_EQ(Show(ScreenAt(w, 12, 10)), Show(RGB(255, 0, 0)));
    // Opaque white is nudged so that the white key does not drop it.
    EXPECT_EQ(Show(ScreenAt(w, 3, 3)), Show(RGB(255, 255, 254)));
    // Transparent pixels are white on the surface and not drawn.
    EXPECT_EQ(Show(ScreenAt(w, 30, 10)), Show(kStageColour));

    const struct {
        UINT message;
        int state;
        COLORREF left;
        COLORREF right;  // white on the new surface keeps the previous look
    } steps[] = {
        {WM_MOUSEHOVER, 1, RGB(0, 0, 255), RGB(0, 0, 255)},
        {WM_MOUSELEAVE, 0, RGB(255, 0, 0), RGB(0, 0, 255)},
        {WM_MOUSEHOVER, 1, RGB(0, 0, 255), RGB(0, 0, 255)},
        {WM_LBUTTONDOWN, 0, RGB(255, 0, 0), RGB(0, 0, 255)},
        {WM_LBUTTONUP, 1, RGB(0, 0, 255), RGB(0, 0, 255)},
        {WM_MOUSELEAVE, 0, RGB(255, 0, 0), RGB(0, 0, 255)},
        {WM_LBUTTONUP, 1, RGB(0, 0, 255), RGB(0, 0, 255)},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(SendMessageW(w, step.message, 0, MAKELPARAM(5, 5)), 0);
        skin_gui::Settle(60);
        EXPECT_EQ(button.GetState(), step.state) << step.message;
        EXPECT_EQ(Show(ScreenAt(w, 12, 10)), Show(step.left)) << step.message;
        EXPECT_EQ(Show(ScreenAt(w, 30, 10)), Show(step.right)) << step.message;
    }
    EXPECT_EQ(stage_->Clicks(), (std::vector<LPARAM>{2000, 2000}));  // one per release
}

TEST_F(Controls, PngButtonFollowsThePointer)
{
    skin::CPngButton button;
    button.Create(StageWindow(), {20, 20, 60, 40}, L"PngButton", kClickable, 0, 2001, kButtonStrip);
    skin_gui::Settle();
    skin_gui::MovePointer(stage_->ToScreen(30, 30));
    EXPECT_TRUE(testing_support::WaitUntil([&] { return button.GetState() == skin::CPngButton::kHover; }, 3000));
    EXPECT_EQ(Show(ScreenAt(button.Handle(), 12, 10)), Show(RGB(0, 0, 255)));
    skin_gui::MovePointer(stage_->ToScreen(200, 200));
    EXPECT_TRUE(testing_support::WaitUntil([&] { return button.GetState() == skin::CPngButton::kNormal; }, 3000));

    // A real click: exactly one notification, and the press stays with the button.
    skin_gui::ClickAt(stage_->ToScreen(30, 30));
    skin_gui::Settle();
    EXPECT_EQ(stage_->Clicks(), (std::vector<LPARAM>{2001}));
    for (const skin_gui::Button& b : stage_->buttons)
        EXPECT_NE(b.message, static_cast<UINT>(WM_LBUTTONDOWN));

    // Pressed on the button, released elsewhere: no click.
    // (The release over the page reaches the page itself, with its own position.)
    stage_->buttons.clear();
    skin_gui::MovePointer(stage_->ToScreen(30, 30));
    skin_gui::PressLeft();
    skin_gui::MovePointer(stage_->ToScreen(200, 200));
    skin_gui::ReleaseLeft();
    skin_gui::Settle();
    EXPECT_EQ(stage_->Clicks(), (std::vector<LPARAM>{MAKELPARAM(200, 200)}));
}

// A release over the page itself at client (id, 0) with no key held looks
// exactly like a click notification; the page tells them apart only by wParam.
TEST_F(Controls, GenuineReleaseOverThePageCarriesTheSameParameters)
{
    skin_gui::ClickAt(stage_->ToScreen(201, 0));
    skin_gui::Settle();
    ASSERT_FALSE(stage_->Clicks().empty());
    EXPECT_EQ(stage_->Clicks().back(), MAKELPARAM(201, 0));
}

TEST_F(Controls, CheckBoxTogglesAndNotifiesEveryRelease)
{
    skin::CCheckButton box;
    ASSERT_TRUE(box.Create(StageWindow(), {20, 60, 110, 77}, L"checkButton", kClickable, 0, 2004,
                           L"\u5df2\u9605\u8bfb\u5e76\u540c\u610f"));  // 已阅读并同意
    skin_gui::Settle();
    EXPECT_EQ(box.GetState(), skin::CCheckButton::kChecked);

    // The glyph as the screen must show it: the strip's pixel, or the stage where it is white.
    winfx::Image glyphs;
    ASSERT_TRUE(skin::LoadSkinImage(&glyphs, skin::kCheckGlyph, skin::kSkinImageType));
    auto glyphLook = [&](int frame, int x, int y) {
        const uint8_t* p = glyphs.PixelAddress(frame * 13 + x, y);
        COLORREF c = RGB(p[2], p[1], p[0]);
        return c == RGB(255, 255, 255) ? kStageColour : c;
    };
    ASSERT_NE(glyphLook(0, 6, 6), glyphLook(1, 6, 6));  // the looks differ at the centre
    EXPECT_EQ(Show(ScreenAt(box.Handle(), 6, 7)), Show(glyphLook(1, 6, 6)));

    const POINT onBox = stage_->ToScreen(30, 68);
    skin_gui::ClickAt(onBox);
    EXPECT_TRUE(testing_support::WaitUntil([&] { return stage_->Clicks().size() == 1; }, 3000));
    EXPECT_EQ(box.GetState(), skin::CCheckButton::kUnchecked);
    EXPECT_EQ(Show(ScreenAt(box.Handle(), 6, 7)), Show(glyphLook(0, 6, 6)));

    skin_gui::ClickAt(onBox);
    EXPECT_TRUE(testing_support::WaitUntil([&] { return stage_->Clicks().size() == 2; }, 3000));
    EXPECT_EQ(box.GetState(), skin::CCheckButton::kChecked);
    EXPECT_EQ(stage_->Clicks(), (std::vector<LPARAM>{2004, 2004}));
}

TEST_F(Controls, TextButtonNotifiesOnRelease)
{
    skin::CTextButton link;
    ASSERT_TRUE(link.Create(StageWindow(), {111, 100, 163, 117}, L"protocol", kClickable, 0, 2005,
                            L"\u8bb8\u53ef\u534f\u8bae"));  // 许可协议
    skin_gui::Settle();
    skin_gui::ClickAt(stage_->ToScreen(120, 108));
    EXPECT_TRUE(testing_support::WaitUntil([&] { return !stage_->Clicks().empty(); }, 3000));
    EXPECT_EQ(stage_->Clicks(), (std::vector<LPARAM>{2005}));
}

// The number is drawn where PercentTextX puts it, over the background piece
// behind the control, and each value erases the one before.
TEST_F(Controls, PercentNumberPositions)
{
    skin::CPercentStatic percent;
    const RECT rect = {100, 200, 157, 240};
    ASSERT_TRUE(percent.Create(StageWindow(), rect, L"percentStatic", WS_CHILD | WS_VISIBLE, 0));
    auto leftmostInk = [&] {
        testing_support::ScreenPixels shot = testing_support::CaptureClient(percent.Handle());
        for (int x = 0; x < shot.width; ++x)
            for (int y = 0; y < shot.height; ++y) {
                // The background's blue is 77 everywhere, the number's 200.
                if ((shot.At(x, y) & 0xFF) > 77 + 60)
                    return x;
            }
        return -1;
    };
    const struct {
        int value, from, to;
    } cases[] = {{0, 40, 48}, {9, 40, 48}, {10, 20, 28}, {42, 20, 28}, {99, 20, 28}, {100, 0, 8}, {5, 40, 48}, {-5, 40, 48}};
    for (auto c : cases) {
        percent.SetPercent(c.value);
        skin_gui::Settle(60);
        int x = leftmostInk();
        EXPECT_GE(x, c.from) << c.value;
        EXPECT_LE(x, c.to) << c.value;
    }
    // Where no digit is, the background piece of the control's own place shows.
    EXPECT_EQ(Show(ScreenAt(percent.Handle(), 2, 2)), Show(BackgroundAt(rect.left + 2, rect.top + 2)));
}

TEST_F(Controls, AlphaImageBlendsOverItsPieceOfTheBackground)
{
    skin::CAlphaImage image;
    const RECT rect = {50, 120, 70, 130};
    ASSERT_TRUE(image.Create(StageWindow(), rect, L"LOGO", WS_CHILD | WS_VISIBLE, 0, 1000, kOverlay));
    skin_gui::Settle();
    EXPECT_EQ(Show(ScreenAt(image.Handle(), 3, 4)), Show(RGB(0, 255, 0)));
    for (int x : {12, 17}) {
        COLORREF bg = BackgroundAt(rect.left + x, rect.top + 4);
        // premultiplied red 128 over the background at (255 - 128) / 255
        COLORREF expected = RGB(128 + GetRValue(bg) * 127 / 255, GetGValue(bg) * 127 / 255, GetBValue(bg) * 127 / 255);
        COLORREF got = ScreenAt(image.Handle(), x, 4);
        EXPECT_TRUE(Near(got, expected)) << Show(got) << " against " << Show(expected);
    }

    // Without SS_NOTIFY a press goes through to the page beneath.
    skin_gui::ClickAt(stage_->ToScreen(55, 125));
    skin_gui::Settle();
    ASSERT_FALSE(stage_->buttons.empty());
    EXPECT_EQ(stage_->buttons.front().message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(stage_->buttons.front().lParam, MAKELPARAM(55, 125));
}

TEST_F(Controls, NormalImageLeavesItsWhiteOut)
{
    skin::CNormalImage image;
    ASSERT_TRUE(image.Create(StageWindow(), {150, 100, 160, 110}, L"progress", WS_CHILD | WS_VISIBLE, 0, 1000));
    image.Compose(kKeyedImage, 10, 10);
    InvalidateRect(image.Handle(), nullptr, FALSE);
    skin_gui::Settle();
    EXPECT_EQ(Show(ScreenAt(image.Handle(), 2, 5)), Show(kStageColour));
    EXPECT_EQ(Show(ScreenAt(image.Handle(), 7, 5)), Show(RGB(10, 200, 10)));
}

// A control whose image is missing shows nothing but its fill.
TEST_F(Controls, MissingImageShowsOnlyTheFill)
{
    skin::CPngButton button;
    ASSERT_TRUE(button.Create(StageWindow(), {20, 20, 50, 40}, L"PngButton", kClickable, 0, 2002, 224));
    skin_gui::Settle();
    EXPECT_EQ(Show(ScreenAt(button.Handle(), 10, 10)), Show(kStageColour));
}

}  // namespace
