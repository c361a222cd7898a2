// The positive control of the DLL-planting test: loads each library named on
// its command line by name, with the search order a program has when it does
// not restrict it (its own folder first). Beside planted libraries it picks
// them up, which shows that the test's planting works.
//   unrestricted_loader.exe <name>...
// Exit code: how many of the names loaded (from anywhere).
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int loaded = 0;
    for (int i = 1; i < __argc; ++i)
        if (LoadLibraryW(__wargv[i]))
            ++loaded;
    return loaded;
}
