#pragma once
// One install of the product at a time. Two installs into one folder would
// write the same files under each other's hands and interleave install.log;
// a management tool that retries starts just that. The wizard's mutex is
// taken by every install, silent or not, under its session's name and under
// the machine-wide one (a silent install started by a service runs in
// another session than a user's wizard). The uninstaller takes it too: an
// uninstall beside an install would take away what the install writes, and
// the install would still say ok.
//
// True when this process now holds them (until it ends); false when another
// install holds one. A mutex that cannot be made at all (no right to the
// machine-wide name) stops nothing.
bool TakeInstallLock();
