// Help topics that code names: a dialog's help context, a topic a command opens. Each is an identifier of the help
// index (resources/help/HelpIndex.table.txt), whose line gives the page.
#pragma once
#include <cstdint>

constexpr int32_t kHelpBackupFiles = 31000;     // the Backup Files dialog
constexpr int32_t kHelpActivateWindow = 35000;  // the Activate Window list
