#pragma once
// The installer's build-time configuration. One record per edition, generated
// from the edition data at build time; four fields also carry the run's choices.
#include <cstdint>

#include "base/slot.h"

struct InstallManifest {
    bool CreateShortcuts;
    Slot InstallDir;                     // template, then backslash or slash form
    const char* InstallSubdirName;
    const char* WindowTitle;
    const char* AgreementUrl;
    const char* DisplayName;
    const char* ShortcutName;
    const char* StartInstallReport;
    const char* CancelInstallReport;
    const char* QuickInstallReport;
    bool RunAtStartup;
    bool LaunchAfterInstall;
    const char* UninstallProgram;
    const char* QuietUninstallCommand;
    int32_t StaleFileCount;
    const Slot* StaleFiles;
    int32_t UninstallLineCount;
    const Slot* UninstallLines;
    int32_t FirstInstallCommandCount;
    const Slot* FirstInstallCommands;
    int32_t RepeatInstallCommandCount;
    const Slot* RepeatInstallCommands;
    int32_t PayloadCount;
    const Slot* PayloadNames;
    const bool* PayloadCarried;  // per row: false for a row without content, written empty from no resource
};

// The process-wide record, holding this edition's values at program start.
extern InstallManifest g_manifest;

// The maker's home page (scheme and host), a setting of the build.
extern const char* const kSiteUrl;

// Resource numbering of the payload: entry i travels as resource
// kPayloadFirstId + i of type "IZK".
constexpr int kPayloadFirstId = 5000;
constexpr const wchar_t* kPayloadResourceType = L"IZK";
