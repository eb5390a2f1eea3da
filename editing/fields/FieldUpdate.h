// Field results: what each updatable field type computes, and the update that replaces results as recorded steps
// (code 41), per page for headers and footers, and automatically after pagination.
#pragma once
#include <cstdint>
#include <string>

#include "document/DocPos.h"
#include "foundation/FormatRec.h"

class TDoc;
class TField;
class TCompoundFragment;
struct TFieldTypeSet;

// The 22 types the program computes; the six that depend on pages; the two that count words and characters; and
// those that show the document's properties.
const TFieldTypeSet& UpdatableFieldTypes();
const TFieldTypeSet& PageDependentFieldTypes();
const TFieldTypeSet& StatisticsFieldTypes();
const TFieldTypeSet& DocPropsFieldTypes();

// Results are cut to this many characters.
constexpr size_t kMaxFieldResult = 256;

// The field's new result (at most 256 characters) and the character format to give it (kUndefined: as it is).
std::wstring ComputeFieldResult(TDoc& doc, TField* field, TCharFormatRec& format);

// Code 41, inside an open operation: the fields of the types in the ranges (the list, else the single range) get
// their new results; an unchanged result records nothing.
void UpdateFields(TDoc& doc, const TCompoundFragment* ranges, const TDocRangeRec* range, const TFieldTypeSet& types);
// Paginates, runs code 41 with the updatable types over the ranges and paginates again; nothing without fields.
void UpdateFieldsInRange(TDoc& doc, const TCompoundFragment* ranges, const TDocRangeRec* range);
// The fields of a header or footer for one page, unrecorded; range: the story part, written afterwards.
bool UpdateHeaderFooterFields(TDoc& doc, TField* anchor, int32_t pageIndex, TDocRangeRec& range);
// After full pagination: the page counts and statistics fields of headers and footers, with the document
// paginated again; with 1000 pages or more, unless forced, only once the user has been idle for 30 seconds.
void AutoUpdateFields(TDoc& doc, bool force);

// Registers code 41 (A0 range list or nil, A1 -> range or nil, A2 -> TFieldTypeSet) and installs the update as
// the layout's per-page header/footer update and as the undo machinery's restoring of field texts.
void InstallFieldUpdate();
