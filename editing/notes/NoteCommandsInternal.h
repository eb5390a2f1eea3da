// Declarations shared by the note command files.
#pragma once

// Installs the note-options step that the section-format command calls.
void InstallNoteLayoutStep();
