#pragma once
// What the three pages compose into their backgrounds, and the background
// painters they derive from (skin/page_painters.h).
#include <windows.h>

#include "skin/page_painters.h"
#include "winfx/image.h"

namespace pages {

// Image 201 blended at the origin.
void ComposeFirstPageBackground(HDC surface, const winfx::Image& background);
// Image 201, the frame around the path box and the label "安装到:".
void ComposeSecondPageBackground(HDC surface, const winfx::Image& background);
// Image 201, the progress track, the bar's left end, "%" and the caption.
void ComposeThirdPageBackground(HDC surface, const winfx::Image& background);

template <class Page>
using CFirstBkgnd = skin::BackgroundPainter<Page, ComposeFirstPageBackground>;
template <class Page>
using CSecondBkgnd = skin::BackgroundPainter<Page, ComposeSecondPageBackground>;
template <class Page>
using CThirdBkgnd = skin::BackgroundPainter<Page, ComposeThirdPageBackground>;

}  // namespace pages
