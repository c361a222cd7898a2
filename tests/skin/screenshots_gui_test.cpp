// Each page background with its controls, and the three small dialogs, laid
// out as the wizard lays them out, shown on the display, checked where the
// look is exact and kept as screenshots in the artefacts folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_stage.h"
#include "skin/alpha_image.h"
#include "skin/check_button.h"
#include "skin/dialog_background.h"
#include "skin/image_ids.h"
#include "skin/normal_image.h"
#include "skin/page_painters.h"
#include "skin/percent_static.h"
#include "skin/png_button.h"
#include "skin/skin_image.h"
#include "skin/skin_text.h"
#include "skin/text_button.h"
#include "support/screen.h"
#include "winfx/dialog.h"

namespace {

using testing_support::CaptureClient;
using testing_support::SaveArtifact;
using testing_support::ScreenPixels;

constexpr DWORD kImageStyle = WS_CHILD | WS_VISIBLE;
// Without SS_NOTIFY a static control lets mouse input through to its parent, so these controls
// would get no clicks.
constexpr DWORD kClickable = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
constexpr POINT kWhere = {40, 40};

const wchar_t kDefaultPath[] = L"C:\\Program Files (x86)\\zelkor_qmbt";

// A page: a dialog on an empty template with a background painter, its
// controls, and what the page draws itself.
template <template <class> class Painter>
class PageLook : public winfx::Dialog, public Painter<PageLook<Painter>> {
public:
    // The painter base takes the page class itself as its argument. It supplies
    // ProcessBackgroundMessage, which handles what the page does not, and PaintOverBackground is
    // the page's hook for drawing on top of the result.
    explicit PageLook(WORD templateId) : Dialog(templateId) {}
    ~PageLook() override
    {
        // The control objects go while the page's window still exists; destroying the page first
        // would take their child windows away beneath them. The handle is tested because a page
        // that was never opened has no window.
        controls.clear();
        if (Handle())
            DestroyWindow(Handle());
    }

    // Must come before the controls are created, since they need the page's handle as their
    // parent. The page is placed here and shown later by Show, so controls and drawing hooks can
    // be set up in between and are there for the first paint.
    void Open()
    {
        Create(nullptr);
        MoveWindow(Handle(), kWhere.x, kWhere.y, 550, 400, FALSE);
    }
    void Show()
    {
        ShowWindow(Handle(), SW_SHOW);
        // UpdateWindow paints the page at once. The pause that follows dispatches the remaining
        // messages, so that the controls are painted and the display has caught up before a
        // capture.
        UpdateWindow(Handle());
        skin_gui::Settle(300);
    }

    // Control must derive from winfx::StaticWindow. The page owns the object, and the returned
    // reference stays valid when more controls are added, because the vector moves its pointers
    // and not the objects. The object has no window until the caller calls Create on it.
    template <class Control>
    Control& Add()
    {
        controls.push_back(std::make_unique<Control>());
        return static_cast<Control&>(*controls.back());
    }

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // With no paintOver set, WM_PAINT goes on to the painter base like other messages.
        if (message == WM_PAINT && paintOver) {
            PAINTSTRUCT paint;
            // BeginPaint sends WM_ERASEBKGND when the background is due for erasing, so the page's
            // background is in place before paintOver draws on it. It also marks the area as
            // painted; without it WM_PAINT would keep coming.
            HDC dc = BeginPaint(window, &paint);
            paintOver(dc);
            EndPaint(window, &paint);
            result = 0;
            return true;
        }
        // An edit box gets a white ground, while a static gets the hollow brush so that the page's
        // background shows through behind its text. Both are stock brushes and need no deleting.
        // The colour is read at each request, so textColour may be set after the controls exist.
        if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
            SetTextColor(reinterpret_cast<HDC>(wParam), textColour);
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            result = reinterpret_cast<LRESULT>(GetStockObject(message == WM_CTLCOLOREDIT ? WHITE_BRUSH : NULL_BRUSH));
            return true;
        }
        // The base class depends on a template parameter, so the compiler finds this name only
        // through this->.
        return this->ProcessBackgroundMessage(window, message, wParam, lParam, result);
    }

    void PaintOverBackground(HDC dc)
    {
        if (overBackground)
            overBackground(dc);
    }

    std::vector<std::unique_ptr<winfx::StaticWindow>> controls;
    std::function<void(HDC)> overBackground;  // drawn over the background after each erase
    std::function<void(HDC)> paintOver;       // drawn on WM_PAINT
    COLORREF textColour = RGB(0, 0, 0);
};

// Gives the extent in one font height and weight. The result fits text from DrawCentred only for
// height 12 and the same weight, as that function has its height fixed.
SIZE TextSize(HDC dc, const wchar_t* text, int height, int weight = FW_DONTCARE)
{
    // The font is declared before the selection and so outlives it, since locals are destroyed in
    // reverse order.
    skin::SkinFont font(height, weight);
    ScopedSelection selected(dc, font.Get());
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    return size;
}

void DrawCentred(HDC dc, const wchar_t* text, RECT rect, int weight, COLORREF colour)
{
    skin::SkinFont font(12, weight);
    ScopedSelection selected(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    // DT_VCENTER works only together with DT_SINGLELINE. The text is also clipped to the
    // rectangle, so callers must pass one at least as wide as the text.
    DrawTextW(dc, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The colour a pixel of an opaque button frame shows on screen: its own,
// with pure white nudged so that the white key keeps it.
COLORREF ButtonPixel(const winfx::Image& strip, int x, int y)
{
    // Pixel bytes are stored as blue, green, red, so they are handed to RGB in reverse.
    const uint8_t* p = strip.PixelAddress(x, y);
    COLORREF c = RGB(p[2], p[1], p[0]);
    return c == RGB(255, 255, 255) ? RGB(255, 255, 254) : c;
}

// Every pixel of the control's place on screen equals frame 0 of its strip.
void ExpectButtonShowsFrame0(const ScreenPixels& page, WORD imageId, const RECT& rect)
{
    winfx::Image strip;
    // A failed ASSERT leaves this helper but not the test that called it, so the caller's later
    // checks still run.
    ASSERT_TRUE(skin::LoadSkinImage(&strip, imageId, skin::kSkinImageType));
    // Mismatches are counted and reported once: the main install button alone has 204 * 66 = 13464
    // pixels, and a wrong picture would otherwise print a failure for each.
    int mismatches = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            // Frame 0 starts at the strip's left edge, so the position within the control is also
            // the position in the strip.
            COLORREF want = ButtonPixel(strip, x - rect.left, y - rect.top);
            uint32_t got = page.At(x, y);
            // The capture holds red in the high byte (0xRRGGBB), while a COLORREF holds it in the
            // low one, so the wanted colour is put together again in the capture's order. RGB(255,
            // 255, 254) becomes 0xFFFFFE.
            if (got != ((static_cast<uint32_t>(GetRValue(want)) << 16) | (GetGValue(want) << 8) | GetBValue(want)))
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0) << "image " << imageId;
}

// Uses the same coordinates in the image and on the page, so it suits a point where the background
// is drawn unscaled from the page's corner and where no control or text lies on it.
void ExpectBackgroundAt(const ScreenPixels& page, int x, int y)
{
    winfx::Image background;
    ASSERT_TRUE(skin::LoadSkinImage(&background, skin::kPageBackground, skin::kSkinImageType));
    const uint8_t* p = background.PixelAddress(x, y);
    EXPECT_EQ(page.At(x, y), (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0]) << x << "," << y;
}

// Pixels within the rectangle far enough from every colour of the background there.
int InkIn(const ScreenPixels& page, const RECT& rect, uint32_t colour, int tolerance)
{
    // Counts pixels whose distance from the given colour is at most the tolerance, comparing
    // squares to do without a root. For 0x7A7A7A and 40, the pixel 0x8F8F8F is 21 off in each
    // channel, 3 * 441 = 1323 against 1600, and counts; 0x939393 is 25 off, 3 * 625 = 1875, and
    // does not. Smoothed text blends into what lies behind it, so callers ask for a minimum count
    // and not for exact pixels.
    int ink = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            uint32_t got = page.At(x, y);
            int dr = static_cast<int>((got >> 16) & 0xFF) - static_cast<int>((colour >> 16) & 0xFF);
            int dg = static_cast<int>((got >> 8) & 0xFF) - static_cast<int>((colour >> 8) & 0xFF);
            int db = static_cast<int>(got & 0xFF) - static_cast<int>(colour & 0xFF);
            if (dr * dr + dg * dg + db * db <= tolerance * tolerance)
                ++ink;
        }
    return ink;
}

class Screenshots : public ::testing::Test {
protected:
    // The windows are placed at (40, 40) and the largest is 550 by 400, so the pointer rests well
    // outside them. Over a button it could change the frame shown and upset the comparison with
    // frame 0.
    void SetUp() override { skin_gui::MovePointer({1000, 900}); }
};

TEST_F(Screenshots, MainPage)
{
    PageLook<skin::CFirstBkgnd> page(129);
    page.Open();
    HWND w = page.Handle();
    page.Add<skin::CAlphaImage>().Create(w, {13, 13, 233, 48}, L"LOGO", kImageStyle, 0, 1000, skin::kLogo);
    page.Add<skin::CAlphaImage>().Create(w, {155, 97, 395, 170}, L"NOTICE", kImageStyle, 0, 1000,
                                         skin::kNoticePicture);
    page.Add<skin::CPngButton>().Create(w, {174, 193, 378, 259}, L"PngButton", kClickable, 0, 2000,
                                        skin::kMainInstallButton);
    page.Add<skin::CPngButton>().Create(w, {480, 13, 510, 33}, L"minisizeButton", kClickable, 0, 2001,
                                        skin::kMinimiseButton);
    page.Add<skin::CPngButton>().Create(w, {510, 13, 540, 33}, L"closeButton", kClickable, 0, 2002,
                                        skin::kCloseButton);
    page.Add<skin::CCheckButton>().Create(w, {16, 368, 106, 385}, L"checkButton", kClickable, 0, 2004,
                                          L"\u5df2\u9605\u8bfb\u5e76\u540c\u610f");  // 已阅读并同意
    page.Add<skin::CTextButton>().Create(w, {111, 368, 163, 385}, L"protocol", kClickable, 0, 2005);

    // The path, centred at x 234, with the custom-install button 9 pixels past its end.
    HDC dc = GetDC(w);
    // Measured before the custom-install button is created, because the button's place depends on
    // the width of the path.
    SIZE path = TextSize(dc, kDefaultPath, 12);
    ReleaseDC(w, dc);
    // With a path 200 wide the text's rectangle ends at 235 + 100 = 335 and the button starts at
    // 244 + 100 = 344, which is 9 further on.
    const int customX = 244 + path.cx / 2;
    page.Add<skin::CPngButton>().Create(w, {customX, 280, customX + 73, 304}, L"customInstall", kClickable, 0, 2003,
                                        skin::kCustomInstallButton);
    // The function is kept by the page and runs at each erase, so it takes its own copy of path
    // instead of a reference to the local. The right edge uses 235 and not 234 to make up for the
    // halving: a width of 201 halves to 100, and 134 to 335 is again 201.
    page.overBackground = [path](HDC erase) {
        DrawCentred(erase, kDefaultPath, {234 - path.cx / 2, 284, 235 + path.cx / 2, 284 + path.cy}, FW_DONTCARE,
                    RGB(122, 122, 122));
        DrawCentred(erase, L"(\u80a1\u7968\u4ee3\u7801\uff1a604218)", {415, 370, 530, 385}, FW_DONTCARE,
                    RGB(122, 122, 122));  // (股票代码：604218)
        DrawCentred(erase, L"Zelkor\u79d1\u6280\u8363\u8a89\u51fa\u54c1", {310, 370, 410, 385}, FW_BOLD,
                    RGB(150, 150, 150));  // Zelkor科技荣誉出品
    };
    page.Show();

    ScreenPixels shot = CaptureClient(w);
    // An empty result means that nothing was saved. That fails the test, but the checks on the
    // captured pixels still run.
    EXPECT_FALSE(SaveArtifact(shot, L"page_main.png").empty());
    // The capture is in client coordinates, so the rectangles here are those given to Create and
    // must be changed together with them.
    ExpectButtonShowsFrame0(shot, skin::kMainInstallButton, {174, 193, 378, 259});
    ExpectButtonShowsFrame0(shot, skin::kCloseButton, {510, 13, 540, 33});
    ExpectButtonShowsFrame0(shot, skin::kCustomInstallButton, {customX, 280, customX + 73, 304});
    // Both points lie clear of the controls and of the text drawn above.
    ExpectBackgroundAt(shot, 275, 395);
    ExpectBackgroundAt(shot, 5, 330);
    EXPECT_GT(InkIn(shot, {234 - path.cx / 2, 284, 235 + path.cx / 2, 284 + path.cy}, 0x7A7A7A, 40), 20);
    EXPECT_GT(InkIn(shot, {111, 368, 163, 385}, 0x5AA05A, 40), 10);  // the agreement link
    // Starts at x 33 and not at the control's left edge of 16, so that the box itself adds nothing
    // to the count.
    EXPECT_GT(InkIn(shot, {33, 368, 106, 385}, 0x000000, 60), 20);   // the check box label
}

TEST_F(Screenshots, CustomInstallPage)
{
    PageLook<skin::CSecondBkgnd> page(130);
    page.Open();
    HWND w = page.Handle();
    page.Add<skin::CAlphaImage>().Create(w, {13, 13, 233, 48}, L"LOGO", kImageStyle, 0, 1000, skin::kLogo);
    page.Add<skin::CPngButton>().Create(w, {480, 13, 510, 33}, L"minisizeButton", kClickable, 0, 2001,
                                        skin::kMinimiseButton);
    page.Add<skin::CPngButton>().Create(w, {510, 13, 540, 33}, L"minisizeButton", kClickable, 0, 2002,
                                        skin::kCloseButton);
    page.Add<skin::CPngButton>().Create(w, {350, 230, 494, 278}, L"installButton", kClickable, 0, 2008,
                                        skin::kCustomPageInstall);
    page.Add<skin::CPngButton>().Create(w, {421, 145, 497, 177}, L"installButton", kClickable, 0, 2007,
                                        skin::kBrowseButton);
    page.Add<skin::CCheckButton>().Create(w, {105, 215, 240, 230}, L"quicklaunch", kClickable, 0, 2010,
                                          L"\u81ea\u52a8\u521b\u5efa\u5feb\u6377\u65b9\u5f0f");  // 自动创建快捷方式
    // Kept by reference because the box is needed again below, to change its state before the page
    // is shown.
    skin::CCheckButton& autorun = page.Add<skin::CCheckButton>();
    autorun.Create(w, {105, 240, 240, 255}, L"autorun", kClickable, 0, 2009,
                   L"\u5f00\u673a\u81ea\u52a8\u8fd0\u884c");  // 开机自动运行
    page.Add<skin::CPngButton>().Create(w, {20, 360, 70, 384}, L"backButton", kClickable, 0, 2011,
                                        skin::kBackButton);
    // A plain system control that is not in the controls list; it goes with the page as its child
    // window. For a child window the menu argument carries the control's id, here 2006.
    HWND edit = CreateWindowExW(0, L"EDIT", kDefaultPath, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 118, 152, 294, 23,
                                w, reinterpret_cast<HMENU>(2006), nullptr, nullptr);
    // WM_SETFONT does not hand the font over to the control, so it is held in a local that lasts
    // past the capture.
    skin::SkinFont editFont(16);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(editFont.Get()), TRUE);
    // The same colour as the 0x293955 looked for below: 41, 57 and 85 are 0x29, 0x39 and 0x55.
    page.textColour = RGB(41, 57, 85);
    // Sent straight to the control, so the pointer stays where it is parked and the box has
    // changed before the page is first shown.
    SendMessageW(autorun.Handle(), WM_LBUTTONUP, 0, 0);  // one box unticked, to show both looks
    page.Show();

    ScreenPixels shot = CaptureClient(w);
    EXPECT_FALSE(SaveArtifact(shot, L"page_custom.png").empty());
    ExpectButtonShowsFrame0(shot, skin::kCustomPageInstall, {350, 230, 494, 278});
    ExpectButtonShowsFrame0(shot, skin::kBrowseButton, {421, 145, 497, 177});
    ExpectButtonShowsFrame0(shot, skin::kBackButton, {20, 360, 70, 384});
    // No control covers this area and the page sets no drawing hook, so the text found here comes
    // from the background painter.
    EXPECT_GT(InkIn(shot, {50, 150, 105, 172}, 0x293955, 60), 20);  // 安装到:
    EXPECT_GT(InkIn(shot, {118, 152, 412, 175}, 0x293955, 60), 40);  // the path in the box
    ExpectBackgroundAt(shot, 275, 395);
}

TEST_F(Screenshots, ProgressPage)
{
    PageLook<skin::CThirdBkgnd> page(131);
    page.Open();
    HWND w = page.Handle();
    page.Add<skin::CAlphaImage>().Create(w, {13, 13, 233, 48}, L"LOGO", kImageStyle, 0, 1000, skin::kLogo);
    page.Add<skin::CAlphaImage>().Create(w, {30, 100, 500, 270}, L"LOGO", kImageStyle, 0, 1000, skin::kIllustration);
    skin::CNormalImage& rightEnd = page.Add<skin::CNormalImage>();
    // Created without WS_VISIBLE, so it stays hidden while the bar stands at 62 and is shown by
    // hand further down. Its 5 by 13 rectangle matches the size given to Compose.
    rightEnd.Create(w, {519, 341, 524, 354}, L"progress", WS_CHILD, 0, 1000);
    rightEnd.Compose(skin::kBarRightEnd, 5, 13);
    skin::CPercentStatic& percent = page.Add<skin::CPercentStatic>();
    percent.Create(w, {25, 270, 82, 310}, L"percentStatic", kImageStyle, 0);
    percent.SetPercent(62);

    // The bar as the progress page paints it at 62 %: fill column stretched, head at the edge.
    const int edge = 31 + 62 * 480 / 100;
    page.paintOver = [edge](HDC dc) {
        winfx::Image fill, head;
        skin::LoadSkinImage(&fill, skin::kBarFill, skin::kSkinImageType);
        skin::LoadSkinImage(&head, skin::kBarHead2, skin::kSkinImageType);
        // A column one pixel wide and 13 high is stretched across 31 to 328. The head follows at
        // its own size, from 328 to 348, so the two meet without a gap.
        fill.Draw(dc, {31, 341, edge, 354}, {0, 0, 1, 13});
        head.Draw(dc, {edge, 341, edge + 20, 354}, {0, 0, 20, 13});
    };
    page.Show();

    ScreenPixels shot = CaptureClient(w);
    EXPECT_FALSE(SaveArtifact(shot, L"page_progress.png").empty());
    EXPECT_GT(InkIn(shot, {25, 270, 82, 310}, 0xC8E1C8, 40), 30);    // the number
    // The percent control ends at x 82, so this sign and the line of text below are drawn by the
    // background painter and not by the control.
    EXPECT_GT(InkIn(shot, {85, 275, 110, 300}, 0xC8E1C8, 40), 10);   // "%"
    EXPECT_GT(InkIn(shot, {25, 310, 200, 326}, 0xC8E1C8, 40), 20);   // 正在为您安装Zelkor
    ExpectBackgroundAt(shot, 275, 395);

    // Full: the right end shows where the track ends.
    ShowWindow(rightEnd.Handle(), SW_SHOW);
    skin_gui::Settle();
    winfx::Image end;
    ASSERT_TRUE(skin::LoadSkinImage(&end, skin::kBarRightEnd, skin::kSkinImageType));
    const uint8_t* p = end.PixelAddress(2, 6);
    // The control starts at (519, 341), so image pixel (2, 6) lies at (521, 347). It is read from
    // the live screen because the earlier capture lacks the right end.
    EXPECT_EQ(skin_gui::ScreenAt(w, 521, 347), RGB(p[2], p[1], p[0]));
}

// A small dialog: its look's size, corners and background, and its buttons.
class DialogLookWindow : public winfx::Dialog {
public:
    DialogLookWindow(WORD templateId, skin::DialogLook look) : Dialog(templateId), look_(look) {}
    ~DialogLookWindow() override
    {
        // Same order as in PageLook: the button objects go before the window that is their parent.
        controls.clear();
        if (Handle())
            DestroyWindow(Handle());
    }

    // Takes size, corners and background from one look, so they belong together. The window gets
    // its cut shape and its composed background while it is still hidden, and buttons can be added
    // only after this, as they need the handle.
    void Open()
    {
        Create(nullptr);
        const skin::DialogLookSpec& spec = skin::LookOf(look_);
        MoveWindow(Handle(), kWhere.x, kWhere.y, spec.size.cx, spec.size.cy, FALSE);
        skin::CutCorners(Handle(), spec.corners);
        background_.Compose(Handle(), look_);
    }
    // The dialog owns the button; the cast back is needed because the list holds it as a
    // winfx::StaticWindow.
    void AddButton(const RECT& rect, const wchar_t* name, UINT id, WORD imageId)
    {
        controls.push_back(std::make_unique<skin::CPngButton>());
        static_cast<skin::CPngButton&>(*controls.back()).Create(Handle(), rect, name, kClickable, 0, id, imageId);
    }
    void Show()
    {
        ShowWindow(Handle(), SW_SHOW);
        UpdateWindow(Handle());
        skin_gui::Settle(300);
    }

    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) override
    {
        if (message == WM_ERASEBKGND) {
            result = background_.Paint(reinterpret_cast<HDC>(wParam));
            return true;
        }
        // Reached by plain STATIC children such as the message label. The hollow brush leaves the
        // dialog's background visible behind the green text, which is the 0x0D960D that the tests
        // look for.
        if (message == WM_CTLCOLORSTATIC) {
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(13, 150, 13));
            result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
            return true;
        }
        return false;
    }

    std::vector<std::unique_ptr<winfx::StaticWindow>> controls;

private:
    skin::DialogLook look_;
    skin::DialogBackground background_;
};

TEST_F(Screenshots, QuitConfirmation)
{
    DialogLookWindow dialog(100, skin::DialogLook::QuitConfirmation);
    dialog.Open();
    dialog.AddButton({70, 80, 142, 106}, L"continue", 1, skin::kContinueButton);
    dialog.AddButton({160, 80, 232, 106}, L"quit", 2, skin::kQuitButton);
    dialog.Show();
    ScreenPixels shot = CaptureClient(dialog.Handle());
    EXPECT_FALSE(SaveArtifact(shot, L"dialog_quit.png").empty());
    // The test creates no label, so the question has to come from the composed background.
    EXPECT_GT(InkIn(shot, {70, 40, 260, 60}, 0x0D960D, 60), 30);  // the question
    ExpectButtonShowsFrame0(shot, skin::kContinueButton, {70, 80, 142, 106});
    ExpectButtonShowsFrame0(shot, skin::kQuitButton, {160, 80, 232, 106});
}

TEST_F(Screenshots, MessageDialog)
{
    DialogLookWindow dialog(132, skin::DialogLook::Message);
    dialog.Open();
    // The line break in the text gives the two lines. The rectangle is left, top, width and height
    // here, so it ends at 270 and 90, the bounds used for the ink check below.
    HWND label = CreateWindowExW(0, L"STATIC",
                                 L"\u5b89\u88c5\u7a0b\u5e8f\u68c0\u6d4b\u5230Zelkor\u6b63\u5728\u8fd0\u884c\n"
                                 L"\u662f\u5426\u5173\u95ed\u7a0b\u5e8f\u7ee7\u7eed\u5b89\u88c5\uff1f",
                                 WS_CHILD | WS_VISIBLE | SS_CENTER, 30, 25, 240, 65, dialog.Handle(),
                                 reinterpret_cast<HMENU>(1001), nullptr, nullptr);
    skin::SkinFont font(14);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
    dialog.AddButton({70, 100, 142, 126}, L"continue", 1, skin::kMessageYesButton);
    dialog.AddButton({160, 100, 232, 126}, L"quit", 2, skin::kMessageNoButton);
    dialog.Show();
    ScreenPixels shot = CaptureClient(dialog.Handle());
    EXPECT_FALSE(SaveArtifact(shot, L"dialog_message.png").empty());
    EXPECT_GT(InkIn(shot, {30, 25, 270, 90}, 0x0D960D, 60), 60);  // two lines of message
    ExpectButtonShowsFrame0(shot, skin::kMessageYesButton, {70, 100, 142, 126});
    ExpectButtonShowsFrame0(shot, skin::kMessageNoButton, {160, 100, 232, 126});

    // The one-button form's button, in its place.
    DialogLookWindow single(132, skin::DialogLook::Message);
    single.Open();
    // The button is 72 wide and centred in the 300 pixels of the message look: 114 on either side.
    single.AddButton({114, 100, 186, 126}, L"continue", 1, skin::kMessageOkButton);
    // The first dialog is still open at the same place and has the same look, so this one has to
    // be shown after it to lie on top.
    single.Show();
    ScreenPixels one = CaptureClient(single.Handle());
    EXPECT_FALSE(SaveArtifact(one, L"dialog_message_one_button.png").empty());
    ExpectButtonShowsFrame0(one, skin::kMessageOkButton, {114, 100, 186, 126});
}

// Shown here fully opaque; in the wizard it fades to at most 60 %.
TEST_F(Screenshots, FinishNotice)
{
    DialogLookWindow notice(224, skin::DialogLook::FinishNotice);
    notice.Open();
    notice.Show();
    ScreenPixels shot = CaptureClient(notice.Handle());
    EXPECT_FALSE(SaveArtifact(shot, L"finish_notice.png").empty());
    // The notice has no child controls, so the white text counted here belongs to its background.
    EXPECT_GT(InkIn(shot, {80, 20, 300, 80}, 0xFFFFFF, 30), 50);  // 安装完成
}

}  // namespace
