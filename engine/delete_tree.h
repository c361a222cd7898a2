#pragma once
// Removing a stale directory with everything below it.

// Deletes every file and sub-directory below the directory (given with or
// without a trailing separator), then the directory itself. A junction or
// symbolic link, inside the tree or the directory itself, is never followed:
// the link alone is removed and what it points to stays untouched (a link the
// platform shows as a plain file, as Wine does, stays as it is). Failures
// are silent: what cannot be deleted stays. The current directory is the same
// afterwards. A file or folder directly inside the directory named kept (without
// regard to case) stays, and with it the directory.
void DeleteTree(const wchar_t* directory, const wchar_t* kept = L"");
