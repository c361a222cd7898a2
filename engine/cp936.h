#pragma once
// Conversions between the installer's narrow texts (code page 936) and UTF-16.
#include <string>

constexpr unsigned kCodePage936 = 936;

std::wstring Cp936ToWide(const char* text);
std::wstring Cp936ToWide(const std::string& text);
// Characters code page 936 cannot represent arrive as '?'.
std::string WideToCp936(const wchar_t* text);
std::string WideToCp936(const std::wstring& text);
