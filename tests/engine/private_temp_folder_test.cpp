// The private folders the report tool and the uninstaller are copied into:
// made fresh, held from the moment they are made, and never a link or a
// folder somebody else put at the name.
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>

#include "base/folder_identity.h"
#include "base/scoped_handle.h"
#include "engine/private_temp_folder.h"
#include "support/files.h"
#include "support/links.h"

namespace {

using namespace testing_support;

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());  // the test paths are ASCII
}

// The folder's access list in the descriptor language, read back from Windows.
std::string AccessListOf(const std::wstring& path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL dacl = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    LPSTR text = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                         &text, nullptr);
    std::string list = text ? text : "";
    LocalFree(text);
    LocalFree(descriptor);
    return list;
}

TEST(PrivateTempFolder, IsMadeFreshAndHeldUntilItsOwnerGoes)
{
    std::wstring path;
    {
        const PrivateTempFolder folder(L"Tst");
        ASSERT_TRUE(folder.valid());
        path = folder.path();
        ASSERT_TRUE(DirectoryExists(path));
        EXPECT_TRUE(ListDirectory(path).empty());
        EXPECT_FALSE(MoveFileW(path.c_str(), (path + L"-moved").c_str())) << "held: it cannot be renamed away";
        // Windows keeps the access list given at creation. Wine keeps none on
        // files: it reports one made from the Unix permissions, so it can
        // only be read back on Windows.
        if (!RunningUnderWine()) {
            EXPECT_EQ(AccessListOf(path), kPrivateFolderSecurity);
        }
    }
    // The control: once let go, the same rename works.
    ASSERT_TRUE(MoveFileW(path.c_str(), (path + L"-moved").c_str()));
    RemoveDirectoryW((path + L"-moved").c_str());
}

// What a process of the user could have put at the name between its making
// and its opening is never held; the folder made is.
TEST(PrivateTempFolder, HoldsOnlyTheFolderMadeNeverALinkOrAFile)
{
    const std::wstring dir = FreshDirectory(L"private-folder");
    ASSERT_TRUE(CreateDirectoryW((dir + L"\\made").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((dir + L"\\elsewhere").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((dir + L"\\elsewhere\\inside").c_str(), nullptr));
    ASSERT_TRUE(MakeDirectoryLink(dir + L"\\swapped", dir + L"\\elsewhere"));
    WriteFileBytes(dir + L"\\file", "not a folder");
    const std::wstring where = FinalFolderPath(dir);  // the parent's final path, as taken before the making
    ASSERT_FALSE(where.empty());
    const struct {
        std::wstring path;
        bool held;
    } rows[] = {
        {dir + L"\\made", true},              // the control: a plain folder is held
        {dir + L"\\swapped", false},          // a link at the name
        {dir + L"\\swapped\\inside", false},  // a link on the way to it
        {dir + L"\\file", false},             // a file at the name
        {dir + L"\\missing", false},
    };
    for (const auto& row : rows) {
        ScopedHandle held(HoldMadeFolder(row.path, where + row.path.substr(dir.size())));
        EXPECT_EQ(held.valid(), row.held) << Narrow(row.path);
    }
    RemoveDirectoryLink(dir + L"\\swapped");
    RemoveTree(dir);
}

// Only a name PrivateFolderName gives marks a program as a private copy;
// a tool's folder, or another folder in the temporary directory, does not.
TEST(PrivateTempFolder, OnlyItsOwnNamesArePrivateFolderNames)
{
    const std::wstring temp = L"C:\\users\\admin\\Temp\\";
    struct Row {
        const wchar_t* folder;
        bool isPrivate;
    } rows[] = {
        {L"C:\\users\\admin\\Temp\\Uni1A2B", true},
        {L"c:\\USERS\\admin\\temp\\uni1a2b", true},  // letter case aside
        {L"C:\\users\\admin\\Temp\\UniFFFFFFFF", true},
        {L"C:\\users\\admin\\Temp\\Uni", false},  // no number
        {L"C:\\users\\admin\\Temp\\Uni123456789", false},  // more digits than a number has
        {L"C:\\users\\admin\\Temp\\UniXY", false},
        {L"C:\\users\\admin\\Temp\\Uni12\\sub", false},
        {L"C:\\users\\admin\\Temp\\Rep12", false},  // another prefix
        {L"C:\\users\\admin\\Temp", false},
        {L"C:\\users\\admin\\Temp\\deploy\\Uni12", false},
        {L"C:\\Tools", false},
        {L"C:\\zksealed", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsPrivateFolderName(row.folder, temp, L"Uni"), row.isPrivate) << Narrow(row.folder);
    EXPECT_FALSE(IsPrivateFolderName(L"C:\\Uni12", L"", L"Uni")) << "no temporary directory known";
    // Control: every name the maker gives is one.
    for (unsigned number : {0u, 1u, 0xABCu, 0xFFFFFFFFu})
        EXPECT_TRUE(IsPrivateFolderName(PrivateFolderName(temp, L"Uni", number), temp, L"Uni")) << number;
}

}  // namespace
