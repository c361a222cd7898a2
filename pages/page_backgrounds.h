#pragma once
// What the three pages compose into their backgrounds, and the background
// painters they derive from (skin/page_painters.h).
#include <windows.h>

#include <string>

#include "skin/page_painters.h"
#include "winfx/image.h"

namespace pages {

// Text the pages write on the dark band (the main page's path, the custom
// page's version): about 12:1 against it.
constexpr COLORREF kBandTextColour = RGB(200, 210, 205);

// Image 201 blended at the origin.
void ComposeFirstPageBackground(HDC surface, const winfx::Image& background);
// Image 201, the frame around the path box and the label "安装到:"; in the
// band, the edition's chips (image 231) and its version.
void ComposeSecondPageBackground(HDC surface, const winfx::Image& background);
// "版本 " and the version of the first uninstall line ("CHANNEL/VERSION"):
// what follows its first '/'; empty when there is none.
std::wstring EditionVersionText(const char* channelLine);
// Image 201, the progress track, the bar's left end, "%" and the caption.
void ComposeThirdPageBackground(HDC surface, const winfx::Image& background);

template <class Page>
using CFirstBkgnd = skin::BackgroundPainter<Page, ComposeFirstPageBackground>;
template <class Page>
using CSecondBkgnd = skin::BackgroundPainter<Page, ComposeSecondPageBackground>;
template <class Page>
using CThirdBkgnd = skin::BackgroundPainter<Page, ComposeThirdPageBackground>;

}  // namespace pages
