#pragma once
// Path texts as Windows reads them, for the checks of where the installer may
// install and the uninstaller may remove: separators, roots, the steps
// Windows drops or climbs with, and the form in which two paths are compared.
// Pure functions over UTF-16 texts.
#include <string>
#include <vector>

bool IsPathSeparator(wchar_t c);

// The steps of the path, split at its separators (empty ones included).
std::vector<std::wstring> PathSteps(const std::wstring& path);

// A name of dots and spaces with at least one dot ("." "..", "...", ". "):
// Windows drops it or climbs to the parent, so a path holding one leads
// somewhere else than its text seems to say.
bool IsDotStep(const std::wstring& step);

// Whether a step of the path (separated by '\\'), from the index on, is
// empty or a dot step.
bool HasDotOrEmptyStep(const std::wstring& path, size_t from);

// "X:" with an ASCII drive letter, followed by anything.
bool HasDriveLetter(const std::wstring& path);
// "X:" followed by nothing but separators.
bool IsDriveRoot(const std::wstring& path);
// "X:" and a separator: absolute on that drive ("X:dir" is relative to the drive's current folder).
bool IsDrivePath(const std::wstring& path);
// Two separators first: a share ("\\server\share\...") or a device form.
bool IsSharePath(const std::wstring& path);
// "\\?\..." or "\\.\...": the device and long-path forms.
bool IsDevicePath(const std::wstring& path);
// A share path naming at most a server and a share ("\\server", "\\server\share\").
bool IsShareRoot(const std::wstring& path);

// The separators ending the path dropped, every one ("C:\\" becomes "C:"):
// the form a name is joined to with one '\\'.
std::wstring WithoutTrailingSeparators(std::wstring path);

// '/' read as '\\' and trailing separators dropped; a drive root keeps its "X:\\".
std::wstring NormalPath(const std::wstring& path);

// The folder holding the path's last step ("" for a single step).
std::wstring ParentPath(const std::wstring& path);

// The form in which two paths name the same folder: '/' as '\\', runs of
// separators as one (but a share's leading two), what Windows drops (a single
// dot ending a step; separators, dots and spaces ending the path), upper case.
std::wstring ComparablePath(const std::wstring& path);

// Whether the two name the same folder, as Windows reads them.
bool IsSamePath(const std::wstring& a, const std::wstring& b);
// Whether path is folder itself or lies below it, as Windows reads both.
bool IsSameOrInside(const std::wstring& path, const std::wstring& folder);
// Whether path lies below folder (not the folder itself), as Windows reads both.
bool IsInside(const std::wstring& path, const std::wstring& folder);
