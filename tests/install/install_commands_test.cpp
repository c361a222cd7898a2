/*
 * Checks which command list InstallCommandsFor picks from a manifest: the first-install one, or
 * the repeat one once the vendor key exists. Texts copies the returned entries into strings, so
 * count and order are compared together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/install_worker.h"

namespace {

std::vector<std::string> Texts(const InstallCommandList& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.count; ++i)
        texts.push_back(list.entries[i]);
    return texts;
}

TEST(InstallCommandsFor, TheVendorKeyChoosesTheRepeatListAndOnlyIt)
{
    const Slot first[] = {"first-a.exe 0", "first-b.exe"};
    const Slot repeat[] = {"repeat.exe 1"};
    InstallManifest m = {};
    m.FirstInstallCommands = first;
    m.FirstInstallCommandCount = 2;
    m.RepeatInstallCommands = repeat;
    m.RepeatInstallCommandCount = 1;
    // The copy keeps its pointer to the repeat commands; only the count says that the list is
    // empty.
    InstallManifest noRepeat = m;
    noRepeat.RepeatInstallCommandCount = 0;

    struct {
        const char* what;
        // A reference, so the rows look at m, noRepeat and g_manifest themselves, which must
        // outlive the table.
        const InstallManifest& manifest;
        bool vendorKeyExists;
        std::vector<std::string> expected;
    } cases[] = {
        {"first install", m, false, {"first-a.exe 0", "first-b.exe"}},
        {"repeat install", m, true, {"repeat.exe 1"}},
        // An edition without repeat commands runs none, not the first-install ones.
        {"repeat install, empty list", noRepeat, true, {}},
        {"this edition, first install", g_manifest, false, {"Tallyfen.exe 48162037_2016/3.10330.24030/0 install"}},
        {"this edition, repeat install", g_manifest, true, {"Tallyfen.exe 48162037_2016/3.10330.24030/1 install"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts(InstallCommandsFor(c.manifest, c.vendorKeyExists)), c.expected) << c.what;
}

}  // namespace
