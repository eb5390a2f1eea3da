// The section commands: column and section settings of a run of sections, the kind of a section break, and one
// section given another's formatting and joined with it. Call inside an open operation.
#pragma once
#include <cstdint>

class TDoc;
class TSection;
struct TDocRangeRec;
struct TSectionFormatRec;

// Registers the routines of the section, header/footer and note codes: 27 (A0 -> range, A1 -> section format
// request), 43 (*A0 paragraph index, *A1 byte kind), 44 (none), 45 (A0 -> target section, A1 -> source section),
// 50 (A0 -> TList of fields, *A1 byte type, A2 -> std::vector<std::wstring> of texts), 59, 60 and 82 (see
// editing/notes/NoteCommands.h).
void InstallSectionCommands();

// The request over the sections from the range's first paragraph through its last (code 27). In the request a
// break kind of 255 keeps each section's, an undefined column count keeps the whole column layout, an undefined
// equal-widths value keeps the section's and -1 decides it from the section, an undefined line-between value
// keeps the section's.
void FormatSections(TDoc& doc, const TDocRangeRec& range, const TSectionFormatRec& request);
// The break ending the paragraph's section gets the kind (code 43); false when it already had it.
bool ChangeSectionBreak(TDoc& doc, int32_t parIndex, uint8_t kind);
// target takes source's formatting and the break between the two goes, so they become one section (code 45).
void AssignSectionFormat(TDoc& doc, TSection* target, TSection* source);
