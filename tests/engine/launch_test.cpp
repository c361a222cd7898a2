// Starting programs, with a copy of the report tool stand-in carried by this
// test program as "EXE" 3001: it records each start and its command line.
#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>

#include <memory>
#include <string>

#include "base/run_command.h"
#include "engine/launch.h"
#include "engine/payload.h"
#include "engine/private_temp_folder.h"
#include "engine/usage_report.h"
#include "product/product_names.h"
#include "support/files.h"
#include "support/scratch_test.h"
#include "support/standin_records.h"

namespace {

using namespace testing_support;

// The folder and the program name both contain spaces, so a start succeeds only if the program's
// path is quoted correctly.
class LaunchTest : public ScratchTest {
protected:
    LaunchTest() : ScratchTest(L"launch with spaces") {}
    void SetUp() override
    {
        ScratchTest::SetUp();
        tool_ = dir_ + L"\\report tool.exe";
        ASSERT_TRUE(PayloadWriter(3001, L"EXE", tool_.c_str()));
    }

    std::wstring tool_;
};

TEST_F(LaunchTest, RunCommandWideStartsTheQuotedProgramWithItsArguments)
{
    std::wstring line = L"\"" + tool_ + L"\" 48162037_2016/3.10330.24030/0 install";
    RunCommandWide(line.data());
    auto records = standIns_->RecordsOf(L"report tool.exe");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].commandLine, line);
}

TEST_F(LaunchTest, RunCommandNarrowRunsWhatFitsItsRoomAndNothingLonger)
{
    std::wstring head = L"\"" + tool_ + L"\" ";
    // The room includes the terminator. With a room of 1200 and a head of 60 characters, 1139
    // letters make a line of 1199 that fits, and the 1140 of the next string make 1200, one too
    // many.
    std::string fits(kNarrowCommandRoom - 1 - head.size(), 'a');
    std::string tooLong(kNarrowCommandRoom - head.size(), 'b');
    RunCommandNarrow(tool_, fits.c_str());
    RunCommandNarrow(tool_, tooLong.c_str());
    auto records = standIns_->RecordsOf(L"report tool.exe");
    // One record shows that the longer line was dropped whole; a shortened one would have left a
    // second record.
    ASSERT_EQ(records.size(), 1u) << "a line of 1200 characters would have to be cut to run";
    EXPECT_EQ(records[0].commandLine.size(), kNarrowCommandRoom - 1);
    EXPECT_EQ(records[0].commandLine.back(), L'a');
}

TEST_F(LaunchTest, RunCommandNarrowPassesCodePage936ArgumentsAsTheirCharacters)
{
    RunCommandNarrow(tool_, "48162037_2016/3.10330.24030/2 \xCD\xF8\xB0\xC9");  // 网吧
    auto records = standIns_->RecordsOf(L"report tool.exe");
    ASSERT_EQ(records.size(), 1u);
    // The program path is already wide and only the arguments are converted: CD F8 and B0 C9
    // become one character each.
    EXPECT_EQ(records[0].commandLine, L"\"" + tool_ + L"\" 48162037_2016/3.10330.24030/2 \u7f51\u5427");
}

TEST_F(LaunchTest, ARunCommandThatCannotStartIsSkipped)
{
    std::wstring missing = L"\"" + dir_ + L"\\missing.exe\" x";
    RunCommandWide(missing.data());
    RunCommandNarrow(dir_ + L"\\missing.exe", "x");
    EXPECT_TRUE(standIns_->Records().empty());
}

TEST(ClientPath, JoinsTheDirectoryAndTheFileWithOneBackslash)
{
    struct {
        const char* dir;
        const wchar_t* expected;
    } cases[] = {
        {"D:\\Games", L"D:\\Games\\" ZK_CLIENT_FILE_W},
        {"D:\\\x81\x5C", L"D:\\\u4e57\\" ZK_CLIENT_FILE_W},  // the last character's second byte is 0x5C
        {"zk", L"zk\\" ZK_CLIENT_FILE_W},
    };
    // The 0x5C that ends the second directory belongs to a character, so a separator must still be
    // added after it. A relative directory stays relative.
    for (const auto& c : cases)
        EXPECT_EQ(ClientPath(c.dir, ZK_CLIENT_FILE_W), c.expected) << c.dir;
}

// The folder of each report copy: only SYSTEM and Administrators, with full
// control, nothing inherited from the temporary directory above it.
TEST(ReportFolderSecurity, LetsOnlySystemAndAdministratorsIn)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // The call allocates the descriptor, which is released with LocalFree at the end. The list and
    // the SIDs examined below point into it, so it must outlive them.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(kPrivateFolderSecurity, SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    // The protected flag keeps inheritable entries of the parent folder out of this list.
    EXPECT_TRUE(control & SE_DACL_PROTECTED);

    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted));
    // Both parts matter: a descriptor with no list, or with a null one, grants everyone full
    // access.
    ASSERT_TRUE(present && dacl);
    // Exactly two entries, together with the two sightings required below, leave no place for a
    // third account.
    ASSERT_EQ(dacl->AceCount, 2);

    BYTE system[SECURITY_MAX_SID_SIZE], administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof system;
    CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &size);
    // The first call has overwritten size with the length of the SID it wrote, so the room must be
    // set again.
    size = sizeof administrators;
    CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size);
    bool sawSystem = false, sawAdministrators = false;
    for (WORD i = 0; i < dacl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        ASSERT_TRUE(GetAce(dacl, i, reinterpret_cast<void**>(&ace)));
        ASSERT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        EXPECT_EQ(ace->Mask, FILE_ALL_ACCESS);
        EXPECT_EQ(ace->Header.AceFlags & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE),
                  OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) << "the copy inside gets the same list";
        // The SID is stored inside the entry, beginning at SidStart, so its address serves as the
        // SID pointer. This layout holds for the entry type checked above.
        PSID sid = &ace->SidStart;
        sawSystem |= EqualSid(sid, system) != FALSE;
        sawAdministrators |= EqualSid(sid, administrators) != FALSE;
    }
    EXPECT_TRUE(sawSystem && sawAdministrators);
    LocalFree(descriptor);
}

}  // namespace
