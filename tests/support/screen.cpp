/*
 * Reads the screen back through GDI into plain pixel arrays and writes such arrays out as PNG
 * files. The single-pixel and client-area captures both go through CaptureScreen, so they see what
 * is visible there, including other windows on top. PumpMessages gives this thread's windows time
 * to draw beforehand.
 */
#include "screen.h"

#include "files.h"
#include "image_files.h"

namespace testing_support {

void PumpMessages(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    // Messages are dispatched at least once, even for a time of 0. The unsigned difference stays
    // right when the tick count wraps.
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

ScreenPixels CaptureScreen(const RECT& area)
{
    ScreenPixels capture;
    capture.width = area.right - area.left;
    capture.height = area.bottom - area.top;
    if (capture.width <= 0 || capture.height <= 0)
        return capture;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = capture.width;
    info.bmiHeader.biHeight = -capture.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    HDC screen = GetDC(nullptr);
    BitBlt(memory, 0, 0, capture.width, capture.height, screen, area.left, area.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    // GDI may batch drawing calls, so they are completed before the bitmap's memory is read
    // directly.
    GdiFlush();
    const uint32_t* source = static_cast<const uint32_t*>(bits);
    capture.pixels.assign(source, source + capture.width * capture.height);
    // The top byte carries no colour; clearing it lets pixels compare equal to Rgb() values.
    for (uint32_t& pixel : capture.pixels)
        pixel &= 0x00FFFFFF;
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return capture;
}

COLORREF ScreenPixel(int x, int y)
{
    RECT one = {x, y, x + 1, y + 1};
    uint32_t rgb = CaptureScreen(one).pixels.at(0);
    // COLORREF keeps red in the low byte: 0x00FF8000 becomes 0x000080FF.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

ScreenPixels CaptureClient(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    // The rectangle is passed as its two corner points.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return CaptureScreen(client);
}

std::wstring SaveArtifact(const ScreenPixels& capture, const std::wstring& fileName)
{
    wchar_t folder[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"ZK_ARTIFACTS", folder, MAX_PATH);
    // A result of MAX_PATH or more means that the value did not fit the buffer.
    if (n == 0 || n >= MAX_PATH)
        return L"";
    CreateDirectoryW(folder, nullptr);
    PngSpec png;
    png.width = capture.width;
    png.height = capture.height;
    // Colour type 2 is RGB, three bytes per pixel, as the rows below are built.
    png.colourType = 2;
    for (int y = 0; y < capture.height; ++y) {
        std::string row;
        for (int x = 0; x < capture.width; ++x) {
            uint32_t pixel = capture.At(x, y);
            row += {static_cast<char>((pixel >> 16) & 0xFF), static_cast<char>((pixel >> 8) & 0xFF),
                    static_cast<char>(pixel & 0xFF)};
        }
        png.rows.push_back(row);
    }
    std::wstring path = std::wstring(folder) + L"\\" + fileName;
    WriteFileBytes(path, EncodePng(png));
    return path;
}

}  // namespace testing_support
