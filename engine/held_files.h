#pragma once
// Files another program holds open. The payload writer shares nothing while
// it writes, so a file anybody holds (a running program's image included)
// cannot be replaced; a silent run that finds one before any work ends
// rather than leave a mix of old and new files behind.
#include <string>
#include <vector>

// The first existing file of the list that cannot be opened as the writer
// opens it, for a sharing or lock violation; empty when none. Opening it
// changes nothing of it; a link is judged as itself, not followed.
std::wstring FirstHeldFile(const std::vector<std::wstring>& paths);
