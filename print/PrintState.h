// What the rest of the program reads of a running print job: the document windows and rulers draw the
// snapshot instead of the document, and idle work holds back its document passes.
#pragma once

bool PrintingInProgress();
void SetPrintingInProgress(bool on);
