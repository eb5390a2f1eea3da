// Spelling in the running program: the Spellcheck command with its dialog, the pause while a message box is
// up, and the background slice that timer 9 runs on the active document.
#pragma once

void InstallSpellingSeams();
void RemoveSpellingSeams();

// One slice of the background check of the active document (timer 9 only): nothing while checking as you type
// is off, memory is short, the main window is disabled, a message box is up or print preview shows.
void SpellcheckSlice();
// A slice may run now and the active document's check has text to look at, a typed word waiting or a language
// measurement armed.
bool SpellcheckSliceHasWork();

// Step 8 of timer 100: once the user has rested five seconds with the main window enabled and no mouse capture,
// the queued spellchecker downloads are offered; an installer accepted closes the main window so that it runs.
void SpellcheckerOfferStep();
