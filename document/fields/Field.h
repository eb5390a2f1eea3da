// Marker objects inside paragraphs: fields, bookmarks, notes, header/footer anchors, shape anchors and drop
// caps, which object-start and object-end records (content kinds 29 and 30) refer to by handle; the display
// names of field types and the formatting of field results.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "document/DocPos.h"
#include "document/HandleTable.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/runtime/Memory.h"
#include "foundation/Object.h"

class TDoc;
class TSection;

// What a marker stands for (TField::Kind).
enum TFieldKind : uint8_t {
    fkField = 0,          // a field: instruction and result between the start and end records
    fkBookmark = 1,       // its name is kept by the document's bookmark list
    fkNoteBody = 2,       // the text of a footnote or endnote in a note story
    fkNoteReference = 3,  // a note reference in the text
    fkNoteNumber = 4,     // the note's own number at the start of the note text
    fkHeaderFooter = 5,   // the anchor of a header or footer story of a section
    fkLockedRange = 6,    // a range the user may not edit
    fkObjectAnchor = 7,   // the anchor of a drawing object
    fkDropCap = 8,        // a drop cap at the start of a paragraph
};

// Field-type codes (TField::Type of a kind-0 field) that the engine itself reads.
enum TFieldType : uint8_t {
    ftIndexEntry = 4,
    ftIndex = 8,
    ftStyleRef = 10,
    ftToc = 13,
    ftCurrentDate = 31,
    ftCurrentTime = 32,
    ftPageNumber = 33,
    ftPageRef = 37,
    ftSymbol = 57,
    ftNoteRef = 72,
    ftHyperlink = 88,
    ftListElement = 90,
};
constexpr int kFieldTypeCount = 96;

class TField : public TObject {
public:
    TField();
    // Frees the drop-cap data and unlinks the partner note mark, which must not keep pointing here.
    ~TField() override;
    THandle Handle() const { return slot_.Get(); }

    // For a note reference: stores the number and its text in the section's endnote number format when the
    // partner note mark is an endnote, else in its footnote number format; true when the text changed.
    bool SetNoteNumber(const TSection& section, int32_t number);

    uint8_t Kind = fkField;  // TFieldKind
    uint8_t Type = 0;        // of a field (kind 0): the field-type code, below kFieldTypeCount
    uint8_t Endnote = 0;     // of a note mark (kind 2): 1 endnote, 0 footnote
    uint8_t Flags = 0;       // set by the readers on note references
    std::wstring Instruction;               // the field code of a field
    std::unique_ptr<TMemory> DropCapData;   // a drop cap's record (DropCapRecord.h), owned
    TField* Partner = nullptr;  // of a note's two marks: each other; cleared when the other one goes
    int32_t NoteNumber = 0;     // of a note reference
    std::string NoteNumberText; // the number in the note's number format
    // ==== field index: begin
    // Written by TDoc::ReindexFields; read them through the document's lookups, which refresh them first.
    TDocRangeRec Range{};                // start mark to end mark
    TField* ParentAtStart = nullptr;     // the field open around the start mark, nil at top level
    TField* ParentAtEnd = nullptr;       // the field open when the end mark is passed, nil at top level
    int32_t SelectionCounter = 0;        // scratch of the selection field lists
    // ==== field index: end

private:
    THandleSlot slot_;
};

// The display name of a field-type code; nil for a code without one (or outside the table).
const char* FieldTypeName(int type);
// The name of the field's type, else the instruction's first word (the whole instruction when it has no
// space), in the ANSI code page.
std::string GetFieldDisplayName(const TField& field);
// The number in the page-number style of the instruction's "\*" switch (defaultStyle when it names none,
// 255 meaning decimal), then the case switch.
std::wstring FormatFieldNumber(const TField& field, int32_t number, int32_t defaultStyle);
// The date and time in the instruction's "\@" picture, else the language's first date format (first time
// format for a Current Time field), in the language's names, then the case switch; empty for a zero date.
std::wstring FormatFieldDate(const TField& field, int32_t language, TDateTime dateTime);
// The text in the case the instruction's "\*" switch names (Upper, Lower, FirstCap, Caps); unchanged when none.
std::wstring ApplyCaseSwitch(const TField& field, const std::wstring& text);
// For a page reference or a note reference: its "\h" switch; false for every other type.
bool FieldHasHyperlinkSwitch(const TField& field);
