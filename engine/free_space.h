#pragma once
// Free space on the drive of a path, as the pages check it before an install.
#include <cstdint>
#include <string>

// The free space both wizard pages ask for on the install drive before an
// install, in the units FreeMegabytes gives.
constexpr float kRequiredMegabytes = 22.0f;

// Free space for the calling user on the path's drive, in units of
// 1,048,576 bytes; 0 when the query fails or the path does not begin with a
// drive letter and a colon (a network path, for one).
float FreeMegabytes(const wchar_t* path);

// The drive a path begins with ("C:"); empty when it begins with none.
std::wstring DriveOf(const std::wstring& path);
// Bytes in units of 1,048,576, as high 32 bits x 4096 + low 32 bits / 1,048,576
// in extended precision, rounded to a float: 22 MiB exactly gives 22.
float Megabytes(uint64_t bytes);
