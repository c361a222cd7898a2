// What a person copying the installer to Windows relies on, read from the
// built files themselves: the shipping build and the tested build alike.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "edition_under_test.h"
#include "manifest/install_manifest.h"
#include "product/product_names.h"
#include "support/app_manifest.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/pe_image.h"
#include "version_resource.h"

namespace {

using namespace testing_support;

// When the value does not fit, GetEnvironmentVariableW returns the size it needs, which is at
// least MAX_PATH, so a path too long for the buffer comes back empty just like an unset variable.
// SetUp then fails on the empty path, and a run without the shipping installer cannot pass
// unnoticed.
std::wstring ShippingInstallerPath()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"ZK_SHIPPING_INSTALLER", path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(path) : std::wstring();
}

// Libraries the loader takes from the system directory whatever lies beside
// the executable. Anything else would be searched in the download folder first.
const std::set<std::string> kKnownDlls = {"advapi32.dll", "comdlg32.dll", "gdi32.dll",  "kernel32.dll",
                                          "msvcrt.dll",   "ole32.dll",    "oleaut32.dll", "shell32.dll",
                                          "shlwapi.dll",  "user32.dll"};

// Functions of these libraries that Windows 7 SP1 lacks, which a Win32
// program of this kind could come to import (by a newer header, run-time
// library or helper): each arrived with Windows 8 or later. An import of one
// stops the installer from loading at all on Windows 7.
const std::map<std::string, std::set<std::string>> kNewerThanWindows7 = {
    {"kernel32.dll",
     {"AddDllDirectory", "CopyFile2", "CreateFile2", "CreateFileMappingFromApp", "CreatePseudoConsole",
      "DeleteSynchronizationBarrier", "DiscardVirtualMemory", "EnterSynchronizationBarrier",
      "EnumDynamicTimeZoneInformation", "GetCurrentPackageFullName", "GetCurrentPackageId",
      "GetCurrentThreadStackLimits", "GetDynamicTimeZoneInformationEffectiveYears", "GetFirmwareType",
      "GetMemoryErrorHandlingCapabilities", "GetOverlappedResultEx", "GetPackageFullName",
      "GetProcessInformation", "GetProcessMitigationPolicy", "GetSystemCpuSetInformation",
      "GetSystemTimePreciseAsFileTime", "GetThreadDescription", "GetThreadInformation",
      "InitializeSynchronizationBarrier", "LoadPackagedLibrary", "MapViewOfFileFromApp", "OfferVirtualMemory",
      "PrefetchVirtualMemory", "QueryInterruptTime", "QueryUnbiasedInterruptTimePrecise", "ReclaimVirtualMemory",
      "RemoveDllDirectory", "SetDefaultDllDirectories", "SetProcessInformation", "SetProcessMitigationPolicy",
      "SetThreadDescription", "SetThreadInformation", "SetThreadpoolTimerEx", "SetThreadpoolWaitEx",
      "VirtualAlloc2", "WaitOnAddress", "WakeByAddressAll", "WakeByAddressSingle"}},
    {"user32.dll",
     {"AdjustWindowRectExForDpi", "AreDpiAwarenessContextsEqual", "EnableMouseInPointer", "EnableNonClientDpiScaling",
      "GetAwarenessFromDpiAwarenessContext", "GetCurrentInputMessageSource", "GetDisplayAutoRotationPreferences",
      "GetDpiForSystem", "GetDpiForWindow", "GetDpiFromDpiAwarenessContext", "GetPointerInfo", "GetPointerType",
      "GetSystemDpiForProcess", "GetSystemMetricsForDpi", "GetThreadDpiAwarenessContext",
      "GetWindowDpiAwarenessContext", "InitializeTouchInjection", "InjectTouchInput", "IsImmersiveProcess",
      "IsMouseInPointerEnabled", "IsValidDpiAwarenessContext", "LogicalToPhysicalPointForPerMonitorDPI",
      "PhysicalToLogicalPointForPerMonitorDPI", "SetDisplayAutoRotationPreferences",
      "SetProcessDpiAwarenessContext", "SetThreadDpiAwarenessContext", "SystemParametersInfoForDpi"}},
    {"advapi32.dll",
     {"AddResourceAttributeAce", "AddScopedPolicyIDAce", "CheckTokenCapability", "CheckTokenMembershipEx",
      "EventSetInformation"}},
    {"ole32.dll", {"CoCreateInstanceFromApp", "CoDecrementMTAUsage", "CoIncrementMTAUsage", "CoWaitForMultipleObjects"}},
};

// "library!function" for every import the table above names.
std::vector<std::string> ImportsNewerThanWindows7(const PeImage& image)
{
    // The library and function names are compared exactly, so they must arrive spelled as in the
    // table, with the library in lower case. A library that has no entry there adds nothing. For
    // kernel32.dll with CreateProcessW and WaitOnAddress, the result is the single entry
    // "kernel32.dll!WaitOnAddress".
    std::vector<std::string> found;
    for (const auto& [dll, functions] : image.importedFunctions) {
        auto newer = kNewerThanWindows7.find(dll);
        for (const std::string& function : functions)
            if (newer != kNewerThanWindows7.end() && newer->second.count(function))
                found.push_back(dll + "!" + function);
    }
    return found;
}

// The bytes of one resource of a module loaded as a data file; empty when absent.
std::string ResourceBytes(HMODULE module, WORD id, const wchar_t* type)
{
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!resource)
        return {};
    // LockResource gives a pointer into the mapped module, valid only while that module stays
    // loaded. The copy made here is what allows callers to free the module and go on using the
    // bytes.
    return std::string(static_cast<const char*>(LockResource(LoadResource(module, resource))),
                       SizeofResource(module, resource));
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The length is compared first because the subtraction is unsigned and would wrap for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// These checks do not stop the test, so one bad manifest shows all its faults at once and the
// caller's loop goes on to the next one. The label in each message tells which payload row or
// program was read.
void ExpectAppManifest(const std::string& bytes, const std::string& what)
{
    AppManifest manifest = ReadAppManifest(bytes);
    EXPECT_TRUE(manifest.parsed) << what << ": not XML";
    EXPECT_TRUE(manifest.isAssembly) << what << ": not an assembly manifest";
    EXPECT_TRUE(manifest.hasIdentity) << what << ": no assembly identity";
    EXPECT_EQ(manifest.type, L"win32") << what;
    EXPECT_TRUE(IsAssemblyVersion(manifest.version)) << what << ": version " << testing::PrintToString(manifest.version);
}

// One installer to examine, with the header values it must have. The path is a function rather
// than a string, so the environment is read when a test runs and not while the parameter list is
// being built. The last two fields belong together: a 32-bit machine type goes with the 32-bit
// optional header, a 64-bit one with the 64-bit header.
struct Build {
    const char* name;
    std::wstring (*path)();
    WORD machine;
    WORD optionalMagic;
};

// GoogleTest finds this overload through the argument's type and uses it in its messages; without
// it a Build would be printed as raw bytes.
void PrintTo(const Build& build, std::ostream* out)
{
    *out << build.name;
}

// Runs each test once for every Build. A fatal failure in SetUp skips the test's body, so the
// bodies can rely on a path that exists and was read. Tests of the PE headers and imports work on
// bytes_, while those that look up resources let Windows open path_.
class InstallerImage : public testing::TestWithParam<Build> {
protected:
    void SetUp() override
    {
        path_ = GetParam().path();
        ASSERT_FALSE(path_.empty());
        ASSERT_TRUE(ReadFileBytes(path_, bytes_)) << "not built: " << testing::PrintToString(path_)
                                                  << " (scripts/build.sh builds both installers)";
    }
    std::wstring path_;
    std::string bytes_;
};

TEST_P(InstallerImage, IsAGuiProgramForItsArchitecture)
{
    PeImage image = ReadPeImage(bytes_);
    ASSERT_TRUE(image.valid);
    EXPECT_EQ(image.machine, GetParam().machine);
    EXPECT_EQ(image.optionalMagic, GetParam().optionalMagic);
    EXPECT_EQ(image.subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    EXPECT_EQ(image.fileAlignment, 4096u) << "the loader then maps the payload instead of reading it";
}

TEST_P(InstallerImage, ImportsOnlyLibrariesThatCannotBePlanted)
{
    PeImage image = ReadPeImage(bytes_);
    ASSERT_TRUE(image.valid);
    // The match is exact and in lower case. Adding a library to the set is right only if Windows
    // resolves it from the system directory regardless of the executable's folder.
    for (const std::string& dll : image.importedDlls)
        EXPECT_TRUE(kKnownDlls.count(dll)) << dll << " would be looked for beside the installer first";
}

TEST_P(InstallerImage, AsksForAdministratorRightsAndCommonControls6)
{
    // As a data file the image is only mapped: none of its code runs and its imports are not
    // resolved. That lets one test process open both the 32-bit and the 64-bit installer, and
    // keeps the request for administrator rights from coming into play.
    HMODULE module = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(resource, nullptr);
    std::string manifest(static_cast<const char*>(LockResource(LoadResource(module, resource))),
                         SizeofResource(module, resource));
    EXPECT_NE(manifest.find("level=\"requireAdministrator\""), std::string::npos);
    auto controls = manifest.find("name=\"Microsoft.Windows.Common-Controls\"");
    ASSERT_NE(controls, std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\"", controls), std::string::npos);
    FreeLibrary(module);
}

TEST_P(InstallerImage, CarriesThePayloadTheReportToolAndTheIcon)
{
    HMODULE module = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // Row i of the manifest is stored under the resource ID kPayloadFirstId + i, so inserting or
    // moving a row shifts the IDs of those after it, and kPayloadCarried has to follow the same
    // order.
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        bool absent = !edition_under_test::kPayloadCarried[i];  // the edition's rows without content
        // Comparing two booleans checks both directions: a row with content must be present, and a
        // row the edition leaves out must not have slipped in.
        EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(kPayloadFirstId + i), kPayloadResourceType) == nullptr, absent)
            << "row " << i;
    }
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(3001), L"EXE"), nullptr);
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(128), MAKEINTRESOURCEW(14)), nullptr);  // RT_GROUP_ICON
    FreeLibrary(module);
}

TEST_P(InstallerImage, LoadsOnWindows7Sp1)
{
    PeImage image = ReadPeImage(bytes_);
    ASSERT_TRUE(image.valid);
    // Major and minor version become one number: 6.1, which is Windows 7, gives 601, while 6.2
    // gives 602 and fails. Older targets such as 5.2 give 502 and pass.
    EXPECT_LE(image.subsystemMajor * 100 + image.subsystemMinor, 601)
        << "the loader refuses an image that asks for a newer Windows";
    EXPECT_EQ(ImportsNewerThanWindows7(image), std::vector<std::string>());

    // The reading sees the functions themselves, in both image widths, and
    // the check flags a newer one among them.
    const auto& kernel32 = image.importedFunctions["kernel32.dll"];
    EXPECT_NE(std::find(kernel32.begin(), kernel32.end(), "CreateProcessW"), kernel32.end());
    // This changes only the PeImage read in this test, not the file. The list expected next holds
    // exactly this one name, so it also shows that an ordinary import such as CreateProcessW is
    // not flagged.
    image.importedFunctions["kernel32.dll"].push_back("GetSystemTimePreciseAsFileTime");
    EXPECT_EQ(ImportsNewerThanWindows7(image), std::vector<std::string>{"kernel32.dll!GetSystemTimePreciseAsFileTime"});
}

// What the file's properties show: product, publisher, version, as the
// edition data has them.
TEST_P(InstallerImage, SaysWhatItIsInItsVersionInformation)
{
    // The last argument is the file name alone. If the path has no separator, find_last_of returns
    // npos, and adding 1 wraps it to 0, so the whole path is taken.
    ExpectVersionResource(path_, ProgramKind::Installer, path_.substr(path_.find_last_of(L"\\/") + 1));

    // The comparison tells the installer from the uninstaller, and a program
    // without version information reads as such.
    EXPECT_NE(ReadVersionResource(path_).strings,
              ExpectedVersionResource(ProgramKind::Uninstaller, edition_under_test::kInstallerFileName).strings);
    // The test program itself serves as the example of an executable without version information,
    // so giving it a version resource would break this check.
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    EXPECT_FALSE(ReadVersionResource(self).found);
}

// On Windows a <program>.manifest beside a program without an embedded
// manifest has to parse, or the program does not start.
TEST_P(InstallerImage, EveryManifestRowIsAnApplicationManifest)
{
    HMODULE module = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // Counted so that the test cannot pass by finding no manifest row at all, for instance after
    // the names or the ending change.
    int manifests = 0;
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        std::string name = g_manifest.PayloadNames[i];
        if (!EndsWith(name, ".manifest"))
            continue;
        ++manifests;
        ExpectAppManifest(ResourceBytes(module, static_cast<WORD>(kPayloadFirstId + i), kPayloadResourceType), name);
    }
    EXPECT_GE(manifests, 1) << ZK_CLIENT_FILE ".manifest";
    FreeLibrary(module);
}

// Each program the installer carries embeds its own manifest, which Windows
// then takes instead of any file beside it.
TEST_P(InstallerImage, EveryProgramItCarriesEmbedsAnApplicationManifest)
{
    HMODULE module = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    struct Carried {
        std::string name, bytes;
    };
    // The report tool has its own resource type and ID and is no payload row, so the loop below
    // would not find it.
    std::vector<Carried> programs = {{"report tool", ResourceBytes(module, 3001, L"EXE")}};
    for (int i = 0; i < g_manifest.PayloadCount; ++i) {
        std::string bytes = ResourceBytes(module, static_cast<WORD>(kPayloadFirstId + i), kPayloadResourceType);
        // The name alone does not decide: the content must also read as a PE image, so a row named
        // .exe that carries no program is left out of the list and of the count below.
        if (EndsWith(g_manifest.PayloadNames[i], ".exe") && ReadPeImage(bytes).valid)
            programs.push_back({g_manifest.PayloadNames[i], bytes});
    }
    // Freeing the installer already here is possible because each Carried holds its own copy of
    // the bytes.
    FreeLibrary(module);
    // A fixed total, one report tool plus seven payload rows. It catches a program dropped by the
    // filter above, and it has to be raised or lowered whenever the payload gains or loses a
    // program.
    EXPECT_EQ(programs.size(), 8u) << "the report tool, the client and six tools";

    std::wstring dir = FreshDirectory(L"carried programs");
    for (const Carried& program : programs) {
        // Windows reads resources from a module, not from bytes in memory, so each program is
        // written out first. All of them use this one file name in turn.
        std::wstring copy = dir + L"\\program.exe";
        WriteFileBytes(copy, program.bytes);
        HMODULE loaded = LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(loaded, nullptr) << program.name;
        ExpectAppManifest(ResourceBytes(loaded, 1, MAKEINTRESOURCEW(24)), program.name);  // RT_MANIFEST
        // Has to happen before the next round: while the copy is mapped, Windows does not let the
        // same file be overwritten with the next program.
        FreeLibrary(loaded);
    }
    RemoveTree(dir);
}

// The last argument turns each row's name into the test's suffix, such as
// IsAGuiProgramForItsArchitecture/shipping. GoogleTest wants these names unique and made of
// letters, digits and underscores. The constants in each row state that the shipping build is
// 32-bit and the tested one 64-bit.
INSTANTIATE_TEST_SUITE_P(Builds, InstallerImage,
                         testing::Values(Build{"shipping", ShippingInstallerPath, IMAGE_FILE_MACHINE_I386,
                                               IMAGE_NT_OPTIONAL_HDR32_MAGIC},
                                         Build{"tested", InstallerPath, IMAGE_FILE_MACHINE_AMD64,
                                               IMAGE_NT_OPTIONAL_HDR64_MAGIC}),
                         [](const testing::TestParamInfo<Build>& param) { return std::string(param.param.name); });

// The control for the manifest checks: what Windows would refuse, the reading refuses.
TEST(AppManifestReading, RefusesWhatIsNoApplicationManifest)
{
    // The pieces combine into one valid manifest, the first case, and into variants that each
    // spoil one thing, so a wrong result points to the rule that failed.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const std::string open = "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">";
    const std::string identity = "<assemblyIdentity type=\"win32\" name=\"A.B\" version=\"1.2.3.4\"/>";
    struct {
        const char* what;
        std::string bytes;
        // The three flags build on one another in this table: text that is not XML has none of
        // them, and XML with another root or namespace is parsed but has neither of the other two.
        // An identity counts only when it has a name and stands directly under the assembly, not
        // inside a dependency.
        bool parsed, isAssembly, hasIdentity;
    } cases[] = {
        {"an application manifest", head + open + identity + "</assembly>", true, true, true},
        {"filler lines", "node_12=1.2.3.4,dns\r\nzone_7=5.6.7.8,udp\r\n", false, false, false},
        {"an unclosed element", head + open + identity, false, false, false},
        {"another root", head + "<config>" + identity + "</config>", true, false, false},
        {"another namespace", head + "<assembly xmlns=\"urn:x\" manifestVersion=\"1.0\">" + identity + "</assembly>",
         true, false, false},
        {"no identity", head + open + "<description>x</description></assembly>", true, true, false},
        {"an identity only inside a dependency",
         head + open + "<dependency><dependentAssembly>" + identity + "</dependentAssembly></dependency></assembly>",
         true, true, false},
        {"an identity without a name",
         head + open + "<assemblyIdentity type=\"win32\" version=\"1.2.3.4\"/></assembly>", true, true, false},
    };
    for (const auto& c : cases) {
        AppManifest manifest = ReadAppManifest(c.bytes);
        EXPECT_EQ(manifest.parsed, c.parsed) << c.what;
        EXPECT_EQ(manifest.isAssembly, c.isAssembly) << c.what;
        EXPECT_EQ(manifest.hasIdentity, c.hasIdentity) << c.what;
    }
    // A version needs exactly four numeric parts, each small enough for 16 bits: 65536 is one past
    // the largest value, and an empty part, as in 1..3.4, is refused as well.
    for (const wchar_t* version : {L"1.2.3", L"1.2.3.4.5", L"1.2.3.x", L"1.2.3.65536", L"1..3.4", L""})
        EXPECT_FALSE(IsAssemblyVersion(version)) << testing::PrintToString(std::wstring(version));
    // The accepted case keeps the refusals above meaningful, since a check that refused everything
    // would pass them too. It also covers parts of several digits and a final zero.
    EXPECT_TRUE(IsAssemblyVersion(L"2.17.4096.0"));
}

}  // namespace
