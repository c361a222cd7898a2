#pragma once
// The install directory as the main page shows it: shortened from the right,
// one directory at a time, until it fits 300 pixels.
#include <windows.h>

#include <functional>
#include <string>

constexpr int kDisplayPathMaxWidth = 300;

// Replaces the directories just before the last component by "\...\", one
// more each call; false, text unchanged, when there is nothing more to take
// (fewer than two backslashes left around the marker).
bool ElidePath(std::wstring& text);

struct DisplayPath {
    std::wstring text;
    SIZE size;  // as measured in the page font
};

// Measures, then shortens and measures again while wider than the limit and
// something can still be taken: one measurement per step.
DisplayPath FitDisplayPath(const std::wstring& path, const std::function<SIZE(const std::wstring&)>& measure);
