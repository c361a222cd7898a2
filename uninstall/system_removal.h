#pragma once
// Taking away what the install registered with Windows: its shell links and
// pins, its uninstall entry, the maker's product key and the log-on Run value.
// Only the named places are touched, and registry entries only while they
// still belong to this install directory. installDir is the run's
// UninstallDir path (uninstall_run.h), already in its final form.
#include <string>

#include "manifest/install_manifest.h"
#include "uninstall/removal_ledger.h"

// Every link of the product's links table, each while it starts a program in
// the install directory (or its target cannot be read), then the Start-menu
// group when it is left empty; pinned links are unpinned first where the
// installer pins.
void RemoveProductLinks(const InstallManifest& m, const std::wstring& installDir, RemovalLedger& ledger);

// The product's vendor key (when its "path" lies in this directory or is
// missing), the maker's root when empty, and the product's Run value when it
// starts a program in this directory.
void RemoveRegistryEntries(const std::wstring& installDir, RemovalLedger& ledger);

// The uninstall entry, when its "InstallLocation" is this directory or
// missing, or when it starts no program that exists; deleted as one key and
// written to disk before this returns. True when no entry of this install
// is left: only then may the uninstaller and uninstall.dat go, so that an
// entry never outlives the program it starts.
bool RemoveUninstallEntry(const InstallManifest& m, const std::wstring& installDir, RemovalLedger& ledger);
