#pragma once
// Resource ids of the skin images (type "PNG") and the icon group. The build
// refuses an edition whose images have other sizes (tools/edition_checks.py).
#include <windows.h>

namespace skin {

constexpr const wchar_t* kSkinImageType = L"PNG";
constexpr WORD kIconGroup = 128;

enum ImageId : WORD {
    kPageBackground = 201,      // 550 x 400, the three pages
    kLogo = 202,                // 220 x 35
    kCloseButton = 205,         // 2 frames of 30 x 20
    kMainInstallButton = 206,   // 2 frames of 204 x 66
    kMinimiseButton = 207,      // 2 frames of 30 x 20
    kCheckGlyph = 208,          // 2 frames of 13 x 13: unchecked, checked
    kCustomInstallButton = 209, // 2 frames of 73 x 24
    kPathFrame = 210,           // 311 x 32
    kBrowseButton = 211,        // 2 frames of 76 x 32
    kCustomPageInstall = 212,   // 2 frames of 144 x 48
    kProgressTrack = 213,       // 500 x 15
    kBackButton = 214,          // 2 frames of 50 x 25 (control 50 x 24)
    kDialogBackground = 215,    // 300 x 150
    kQuitButton = 216,          // 2 frames of 72 x 26
    kContinueButton = 217,      // 2 frames of 72 x 26
    kBarLeftEnd = 218,          // 5 x 13
    kBarFill = 219,             // 1 x 13
    kBarRightEnd = 220,         // 5 x 13
    kBarHead1 = 221,            // 20 x 13 each
    kBarHead2 = 222,
    kBarHead3 = 223,
    kNoticeBackground = 225,    // 306 x 93
    kIllustration = 226,        // 470 x 170
    kNoticePicture = 227,       // 240 x 73, 4-bit palette with transparency
    kMessageYesButton = 228,    // 2 frames of 72 x 26 each
    kMessageNoButton = 229,
    kMessageOkButton = 230,
    kCustomBand = 231,          // 272 x 28, the custom page's band
};

}  // namespace skin
