// The directory checks every wizard route makes before the worker starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/install_dir_checks.h"

namespace {

const Slot kPayload[] = {"zelkor.exe", "data/skins/default/background.png"};  // 33 bytes, the longest
// At 7 bytes this name is shorter than the longest payload name, so the payload name sets the
// length limit.
const Slot kStale[] = {"old.dll"};

InstallManifest SmallManifest()
{
    // Zeroing first leaves each field not assigned below null or 0.
    InstallManifest m = {};
    m.PayloadCount = 2;
    m.PayloadNames = kPayload;
    m.StaleFileCount = 1;
    m.StaleFiles = kStale;
    return m;
}

struct DirCase {
    std::string dir;
    bool accepted;
};

class InstallDirChecks : public testing::TestWithParam<DirCase> {};

TEST_P(InstallDirChecks, RefuseRootsSystemFoldersQuestionMarkComponentsAndOverlongForms)
{
    const std::vector<std::string> system = {"C:\\Windows"};
    // An empty string means the directory is accepted; otherwise it holds the reason, which is
    // printed on a mismatch.
    std::string why = InstallDirRefusal(SmallManifest(), GetParam().dir, system);
    EXPECT_EQ(why.empty(), GetParam().accepted) << GetParam().dir << ": " << why;
}

// The slash form adds one '/': a directory of 225 bytes plus 33 fits 259.
const std::string kLongest = "C:\\" + std::string(222, 'd');

INSTANTIATE_TEST_SUITE_P(
    Dirs, InstallDirChecks,
    testing::Values(DirCase{"C:\\Program Files\\zelkor_qmbt", true}, DirCase{"D:\\Games\\zelkor", true},
                    DirCase{"", false}, DirCase{"D:\\", false}, DirCase{"D:", false},
                    DirCase{"\\\\server\\share", false}, DirCase{"\\\\server\\share\\", false},
                    DirCase{"\\\\server\\share\\zelkor", true}, DirCase{"C:\\Windows", false},
                    DirCase{"c:\\windows\\System32\\zelkor", false}, DirCase{"C:\\Windows2\\zelkor", true},
                    DirCase{"C:\\??\\zelkor", false}, DirCase{"C:\\a\\? ?", false}, DirCase{"C:\\a?b", true},
                    DirCase{kLongest, true}, DirCase{kLongest + "d", false}));

}  // namespace
