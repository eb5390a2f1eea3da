// Fields brought up to date before pages are output: on paper and in print preview.
#pragma once

class TDoc;

// The fields of the main text when mainText is set, then the automatic ones (page numbers, counts, dates).
void UpdateFieldsForOutput(TDoc& doc, bool mainText);
