/*
 * Converts in two passes: the first system call measures, the second fills a string of that size.
 * Lengths are passed explicitly, so no terminator is counted and embedded nulls are converted too.
 * The pointer overloads turn null into empty text and hand over to the string ones.
 */
#include "base/cp936.h"

#include <windows.h>

std::wstring Cp936ToWide(const std::string& text)
{
    // The system call fails on a length of zero, so empty text is answered here.
    if (text.empty())
        return {};
    int n = MultiByteToWideChar(kCodePage936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(kCodePage936, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::wstring Cp936ToWide(const char* text)
{
    return Cp936ToWide(std::string(text ? text : ""));
}

std::string WideToCp936(const std::wstring& text)
{
    if (text.empty())
        return {};
    int n = WideCharToMultiByte(kCodePage936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(kCodePage936, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

bool WideToCp936Exactly(const std::wstring& text, std::string& out)
{
    if (text.empty()) {
        out.clear();
        return true;
    }
    // Without best-fit mapping a look-alike never stands in silently for a character.
    BOOL lossy = FALSE;
    // The measuring call already sets lossy, so a refusal comes before out is touched.
    int n = WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, &lossy);
    if (n <= 0 || lossy)
        return false;
    std::string converted(n, '\0');
    WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), converted.data(), n,
                        nullptr, nullptr);
    out = converted;
    return true;
}

std::string WideToCp936(const wchar_t* text)
{
    return WideToCp936(std::wstring(text ? text : L""));
}

bool IsCp936SecondByte(const std::string& text, size_t index)
{
    size_t i = 0;
    while (i < index) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        bool lead = byte >= 0x81 && byte <= 0xFE && i + 1 < text.size();
        i += lead ? 2 : 1;
    }
    // Bytes 81 5C, index 1: the walk jumps from 0 to 2, past the index, so true. With 41 5C it
    // stops at 1, so false.
    return i > index;
}
