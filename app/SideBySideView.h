// The side-by-side view of two documents (the dispatcher's methods are declared with the dispatcher).
#pragma once

class TDoc;
class TDocDispatcher;

// A document that leaves the dispatcher ends the view it is part of first, and is no longer kept for it.
void EndSideBySideFor(TDocDispatcher& d, TDoc* doc);
// The idle step: a view put aside (by full screen) or to be arranged anew is shown again.
void SideBySideIdleStep();
// Two documents are shown side by side.
bool SideBySideShown();
void InstallSideBySideSeams();
void RemoveSideBySideSeams();
