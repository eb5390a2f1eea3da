// Helpers shared by the field, hyperlink, bookmark and drop-cap commands.
#pragma once
#include <cstdint>
#include <string>

#include "document/DocPos.h"

class TDoc;
class TField;

namespace fields_internal {

// Bookmark names are 8-bit text in the user's code page; field texts are UTF-16.
std::wstring NameToWide(const std::string& name);
std::string NameFromWide(const std::wstring& name);

// A new field of the document with its marks recorded at start and end in the given orders among the marks
// standing there (0 before them all, 0x7FFFFFFF after them all); nil, with nothing made, for positions outside
// the document.
TField* AddFieldRecorded(TDoc& doc, uint8_t kind, uint8_t type, const std::wstring& text, const TDocPosRec& start,
                         const TDocPosRec& end, int32_t startOrder, int32_t endOrder);

// The post actions keep the caret where it is and the selection as it is.
void KeepCaretAndSelection(TDoc& doc);
// The post actions keep the caret and clear the selection.
void KeepCaretClearSelection(TDoc& doc);

// The field is one of the document's.
bool FieldExists(const TDoc& doc, const TField* field);
// The bookmark of that name (ignoring case), re-indexing first; nil when none.
TField* FindBookmarkField(TDoc& doc, const std::string& name);

TDocPosRec MakePos(int32_t par, int32_t chr);

// Inside an open operation: the field's result (range, inside one paragraph or not) becomes the UTF-16 text; the
// field's marks are taken out meanwhile and put back around the new text (orders after the marks standing
// there). Returns the new result's range.
TDocRangeRec ReplaceFieldResult(TDoc& doc, TField* field, const TDocRangeRec& range, const std::wstring& text);

}  // namespace fields_internal
