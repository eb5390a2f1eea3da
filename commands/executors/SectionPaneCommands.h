// The commands on the section the Sections pane highlights (going to it, selecting it, merging it with a
// neighbour) and Section Properties, which shows the pane on the caret's section.
#pragma once
#include <cstdint>

class TDoc;

bool IsSectionPaneCommand(int32_t id);
void RunSectionPaneCommand(TDoc& doc, int32_t id);
