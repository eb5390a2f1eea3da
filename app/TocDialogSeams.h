// Insert > Table Of Contents and Modify Table of Contents: their dialog on the remembered options, or on those of
// the table at the caret.
#pragma once

struct TTocTemplates;

void InstallTocDialogSeams();
void RemoveTocDialogSeams();
// The templates folder as the dialog's "Use formats from" list sees it.
TTocTemplates ProgramTocTemplates();
