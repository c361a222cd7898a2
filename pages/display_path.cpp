/*
 * Shortens a path for display by dropping folders from the middle, one per pass, until its
 * measured width fits or no folder is left to drop.
 */
#include "pages/display_path.h"

namespace {

const wchar_t kMarker[] = L"\\...\\";
constexpr size_t kMarkerLength = 5;

}  // namespace

bool ElidePath(std::wstring& text)
{
    std::wstring work = text;
    size_t marker = work.find(kMarker);
    // Takes the marker out but keeps one backslash, so the folder before it goes next:
    // C:\a\...\c.txt becomes C:\a\c.txt, then C:\...\c.txt.
    if (marker != std::wstring::npos)
        work = work.substr(0, marker) + work.substr(marker + kMarkerLength - 1);
    size_t last = work.rfind(L'\\');
    if (last == std::wstring::npos)
        return false;
    std::wstring lastComponent = work.substr(last + 1);
    work.resize(last);
    size_t previous = work.rfind(L'\\');
    if (previous == std::wstring::npos)
        return false;
    text = work.substr(0, previous) + kMarker + lastComponent;
    return true;
}

DisplayPath FitDisplayPath(const std::wstring& path, const std::function<SIZE(const std::wstring&)>& measure)
{
    DisplayPath shown{path, measure(path)};
    while (shown.size.cx > kDisplayPathMaxWidth && ElidePath(shown.text))
        shown.size = measure(shown.text);
    return shown;
}
