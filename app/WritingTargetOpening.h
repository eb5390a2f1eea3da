// The writing target's dialog, opened by a click on its status-bar section.
#pragma once

// Opens the dialog on the active document; a new target shows at once.
void OpenWritingTarget();
