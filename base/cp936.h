#pragma once
// Conversions between the installer's narrow texts (code page 936) and UTF-16.
#include <string>

constexpr unsigned kCodePage936 = 936;

std::wstring Cp936ToWide(const char* text);
std::wstring Cp936ToWide(const std::string& text);
// Characters code page 936 cannot represent arrive as '?'.
std::string WideToCp936(const wchar_t* text);
std::string WideToCp936(const std::wstring& text);
// The same, refused (false, out untouched) when a character has no code page
// 936 form: a '?' in its place would name another file.
bool WideToCp936Exactly(const std::wstring& text, std::string& out);

// A byte from 0x81 to 0xFE starts a double-byte character; its second byte can
// be anything from 0x40 up, the backslash 0x5C among them. Whether a byte is
// such a second byte follows only from reading the text from its start.
bool IsCp936SecondByte(const std::string& text, size_t index);
