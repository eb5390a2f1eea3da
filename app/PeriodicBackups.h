// Periodic backups: with "Back up every" on, each open document changed since its last backup gets one once the
// chosen interval has passed, so the backups follow the work between saves, not only the saves.
#pragma once
#include <cstdint>

class TDoc;

// One pass over the open documents (a step of the main window's slow timer). largeDocsToo: the user has rested
// long enough for documents too long to write while typing.
void PeriodicBackupPass(bool largeDocsToo);
// The document is going: its backup clock goes with it, so a later document at its address starts afresh.
void ForgetPeriodicBackup(const TDoc& doc);
// While held (nested holds count), no pass runs: the personalisation wizard's documents change under it.
void HoldPeriodicBackups(bool held);
// Tests: every document's clock forgotten.
void ResetPeriodicBackups();
