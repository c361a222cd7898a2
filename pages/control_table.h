#pragma once
// Page layouts as data: one row per control (window name, class, id,
// rectangle, image or label, style), created in table order by one helper
// that also composes the control's look. A page adds its commands beside the
// rows it answers clicks for.
#include <windows.h>

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "skin/skin_control.h"

namespace pages {

enum class ControlClass {
    AlphaImage,     // CAlphaImage: image over the page background
    PngButton,      // CPngButton: image button
    CheckButton,    // CCheckButton: glyph and label
    TextButton,     // CTextButton: the agreement link
    NormalImage,    // CNormalImage: opaque image, white-keyed
    PercentStatic,  // CPercentStatic: the progress number
    SystemEdit,     // the system's "EDIT"
    SystemStatic,   // the system's "STATIC"
};

constexpr DWORD kImageStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kClickableStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;

struct ControlSpec {
    const wchar_t* windowName;
    ControlClass cls;
    UINT id;
    RECT rect;  // left, top, right, bottom in the page's client area
    WORD imageId;          // image controls; for a NormalImage, composed at the rectangle's size
    const wchar_t* label;  // check and text buttons, system controls
    DWORD style;
};

// The controls of one window, owned for its life.
class ControlSet {
public:
    // Creates and composes every row in order; false when one could not be created.
    bool CreateAll(HWND page, std::span<const ControlSpec> rows)
    {
        bool all = true;
        for (const ControlSpec& row : rows)
            all = Create(page, row) && all;
        return all;
    }
    HWND Create(HWND page, const ControlSpec& row);

    // The first control of that window name, or null.
    skin::SkinControl* Find(const wchar_t* windowName) const;
    template <class Control>
    Control* Get(const wchar_t* windowName) const
    {
        return static_cast<Control*>(Find(windowName));
    }

private:
    struct Entry {
        const wchar_t* windowName;
        std::unique_ptr<skin::SkinControl> control;
    };
    std::vector<Entry> controls_;
};

// A page's command for a clicked control id.
template <class Page>
struct Command {
    UINT id;
    void (Page::*run)();
};

// Runs the command of the id; other ids do nothing.
template <class Page, size_t N>
void RunCommand(Page& page, const Command<Page> (&commands)[N], UINT id)
{
    for (const Command<Page>& command : commands)
        if (command.id == id) {
            (page.*command.run)();
            return;
        }
}

}  // namespace pages
