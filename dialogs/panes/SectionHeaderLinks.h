// The sections pane's header and footer links: create a section's header or footer of a kind (asking to switch
// on the first-page or odd/even option it needs first) and view one, each editing it in place on the first
// page that shows it.
#pragma once
#include <cstdint>

class TDoc;

// The link's action on section index's header or footer of the kind (THeaderFooterSlot); false when the pane
// does not answer the action (the owner's) or the section is not there.
bool RunHeaderFooterLink(TDoc& doc, int32_t section, int32_t action, int32_t kind);
