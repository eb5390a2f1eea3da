// The Field dialog's choices apart from its window: the 25 kinds of field it offers, which one a field's
// instruction is, what the instruction says of its formatting, and the instruction a choice writes.
#pragma once
#include <cstdint>
#include <string>

class TDoc;
class TField;
class TStyleNameLookup;

// What an entry's formatting groups offer.
enum TFieldEntryFlag : uint8_t {
    fefNoCase = 1,      // the case rows do not apply
    fefNumber = 2,      // a number format
    fefDate = 4,        // a date picture
    fefTime = 8,        // a time picture
    fefStyle = 16,      // a paragraph style
    fefSearch = 32,     // the page searched from the top or the bottom
    fefBookmark = 64,   // a bookmark
};

struct TFieldDialogEntry {
    uint8_t Type;
    uint8_t Flags;               // TFieldEntryFlag
    const wchar_t* BaseSwitch;   // the instruction's first text, or nil
    const char* Name;            // as the list shows it
    const char* Description;     // shown with a "." after it
};
constexpr int kFieldEntryCount = 25;
extern const TFieldDialogEntry FieldDialogEntries[kFieldEntryCount];

// Rows of the case and number-format lists; the sixth number row exists for page numbers and page references.
constexpr int kDefaultNumberingRow = 5;
bool OffersDefaultNumbering(uint8_t type);

// What the dialog's controls hold.
struct TFieldChoice {
    int Entry = 0;
    int CaseRow = 0;              // "Original case", "Uppercase", "Lowercase", "First capital", "Title case"
    int NumberRow = 0;            // 1, a, A, i, I, or kDefaultNumberingRow
    std::wstring Picture;         // the chosen date or time format as listed (named pictures not yet spelled out)
    std::wstring Style;           // display name; empty when no style is selected
    bool FromBottom = false;      // "\l"
    std::wstring Bookmark;        // empty when none is selected
    bool Hyperlink = false;       // page reference "\h"
    bool RelativePosition = false;  // page reference "\p"
    std::wstring NoteBookmark;    // the chosen note's bookmark; empty when no note is chosen
    bool NoteFormatted = true;    // note reference "\f"
    bool NoteHyperlink = false;   // note reference "\h"
};

// The entry a field of the type with this instruction (field name first) is: the first of the type whose base
// switch is present exactly when the instruction has it; remembered (the row chosen last) for a type none has.
int FieldEntryOf(uint8_t type, const std::wstring& instruction, int remembered);
// The choice the instruction (field name first) reads as for the entry. Case and number format come from the
// "\*" switches' arguments, never from words elsewhere in the instruction (a style named "Uppercase" is no case).
TFieldChoice ReadFieldChoice(int entry, const std::wstring& instruction);
// The instruction without the field name, as the dialog writes it on OK, ending with "\* MERGEFORMAT". What the
// choice leaves open (no style, bookmark or note selected) is taken from existing (field name first; may be empty).
std::wstring BuildFieldInstruction(const TFieldChoice& choice, const std::wstring& existing,
                                   const TStyleNameLookup& styles);

// The row of the field list chosen last in this run (0 at start).
int RememberedFieldRow();
void RememberFieldRow(int row);

// The name of the bookmark around the note's reference mark; when there is none, a new bookmark "_RefN" (the first
// free N from 1) is made over the mark as one undo step, the caret left where it was.
std::string EnsureNoteBookmark(TDoc& doc, TField* note);
