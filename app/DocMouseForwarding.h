// The main window's share of the document window's mouse: the cursor chosen anew by a mouse move forwarded to the
// document window under the pointer once the user rests, and the middle-button auto-scroll its timer steps.
#pragma once

void InstallDocMouseForwarding();
void RemoveDocMouseForwarding();

// The idle handler is asked to forward a mouse move (the cursor follows a changed state with the pointer at rest).
void RequestDocCursorRecompute();
bool DocCursorRecomputeRequested();
// A mouse move goes to the document window under the pointer, with the keys held and the pointer's point, once the
// user has rested 50 ms; before that it is requested for the idle handler.
void ForwardMouseMoveToDoc();
// Idle step 5: a requested move, unless the active document is busy.
void DocCursorRecomputeStep();
// Timer 11: one step of the active document window's middle-button auto-scroll.
bool MiddleAutoScrollTick();  // false when no document scrolls
