// Page, column or note settings applied by an apply-to choice as one undoable operation: the section breaks the
// choice inserts, the paragraph marks they replace, the table splits and the settings themselves are recorded
// together, so one undo gives the document back as it was.
#pragma once
#include <cstdint>

class TDoc;
struct TCharFormatRec;
struct TDocRangeRec;

// TDoc::ApplySectionFormat inside an operation named by the kind ("change page settings", "format sections",
// "footnotes/endnotes"), committed when anything changed; false when nothing did.
bool ApplySectionFormatOperation(TDoc& doc, uint8_t choice, const TDocRangeRec* range, uint8_t kind,
                                 const void* format, int32_t noteFlags = 0,
                                 const TCharFormatRec* noteFormats = nullptr);

// Installs the recorded changes TDoc::ApplySectionFormat asks for (document/sections/SectionEditServices.h).
void InstallSectionEditSteps();
