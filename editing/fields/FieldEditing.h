// Single fields as commands: inserted by type or ready-made, their instruction edited, and a table of contents
// removed with the page references and links inside it.
#pragma once
#include <cstdint>
#include <string>

class TDoc;
class TField;

// Code 40: a placeholder ("a" for NUMWORDS, "?" for any other type) typed at the caret inside a new field whose
// instruction is the type's keyword and, when given, the instruction (8-bit, cut at 256 characters). Returns the
// field; the dispatcher updates it next.
TField* InsertFieldCode(TDoc& doc, uint8_t type, const std::string* instruction);
// Code 39: the prepared field (not yet the document's) with both marks at the caret. False, with the field left to
// the caller, when it cannot be put there.
bool InsertFieldObject(TDoc& doc, TField* field);
// Code 32: the field's instruction becomes the text.
void EditField(TDoc& doc, TField* field, const std::wstring& instruction);
// The TOC field goes, and every page reference and hyperlink that started inside it; bookmarks stay.
void RemoveTableOfContents(TDoc& doc, TField* toc);

// Registers the routines of codes 32 (A0 -> TField, A1 -> std::wstring), 38 (no arguments: the tables of contents
// of the selection or at the caret), 39 (A0 -> TField) and 40 (A0 -> uint8_t type, A1 -> std::string or nil, A2 ->
// TField* receiving the field).
void RegisterFieldEditingRoutines();
