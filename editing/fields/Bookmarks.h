// Bookmarks by name (the name test, names suggested from text, insertion, jumps) and the marking of index entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/DocPos.h"

class TDoc;
class TField;
class TList;

// Names longer than this are cut.
constexpr int kMaxBookmarkName = 40;
// State flag: HasBookmark reads the bookmark lists as they are, without re-indexing first.
constexpr uint8_t sfBookmarksCurrent = 52;
// The field-type code of index entries.
constexpr uint8_t kXEFieldType = 4;

// The sorted bookmark list holds the name (names compare ignoring case).
bool HasBookmark(TDoc& doc, const std::string& name);
// A free name made from the range's text (an empty range: the sentence from the caret on): at most 40 characters,
// separators and quotes as "_", "_" before a leading digit, "_N" when taken; "Bookmark_N" when nothing is left.
std::string SuggestBookmarkName(TDoc& doc, const TDocRangeRec& range);
// Code 28, inside an open operation: a bookmark over each selected range (or an empty one at the caret), the first
// named name, the others name_N with the first free N from 2; the name is cut at 40 characters. Returns the last
// bookmark made (nil for an empty name).
TField* InsertBookmark(TDoc& doc, const std::string& name);
// Moves the caret to the bookmark (selecting it when asked); the hyperlink, when given, enters the history. False
// for an unknown name.
bool GoToBookmark(TDoc& doc, const std::string& name, bool select, TField* hyperlink);
// The bookmark before (after) the selection or caret, wrapping round to the last (first) one.
void GoToPrevBookmark(TDoc& doc);
void GoToNextBookmark(TDoc& doc);

// The XE fields of the document (doc.IndexEntries), in field-list order or, with the sort option, by their
// instruction; rebuilt when the field marks changed.
const TList& BuildIndexEntryList(TDoc& doc);
// Code 30: an empty XE field with the instruction at the start of each selected range (or at the caret).
void MarkIndexEntry(TDoc& doc, const std::wstring& instruction);
// Code 31: for each search text, its first whole-word occurrence in each paragraph of the editable text gets an XE
// field with the matching instruction, unless one with that instruction stands there already or a TOC or INDEX
// field holds the place.
void MarkIndexEntries(TDoc& doc, const std::vector<std::wstring>& texts, const std::vector<std::wstring>& instructions);

// Registers the routines of codes 28 (A0 -> std::string name), 30 (A0 -> std::wstring instruction) and 31
// (A0 -> std::vector<std::wstring> search texts, A1 -> std::vector<std::wstring> instructions).
void RegisterBookmarkRoutines();
