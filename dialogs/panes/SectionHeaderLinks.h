// The sections pane's header and footer links: create a section's header or footer of a kind (asking to switch
// on the first-page or odd/even option it needs first) and view one, each editing it in place on the first
// page that shows it.
#pragma once
#include <cstdint>

class TDoc;

enum THeaderFooterLinkResult : uint8_t {
    hlNotAnswered,  // the action is not the pane's, or the section is not there
    hlDone,
    hlDeclined,     // a question was answered No: nothing changed, the pane stays where it is
};

// The link's action on section index's header or footer of the kind (THeaderFooterSlot).
THeaderFooterLinkResult RunHeaderFooterLink(TDoc& doc, int32_t section, int32_t action, int32_t kind);
