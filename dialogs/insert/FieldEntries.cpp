// The Field dialog's table of entries, and the instructions it reads and writes. Reading goes through the shared
// instruction parsers, so a switch is only ever a switch: a quoted style or bookmark name that happens to contain
// "Upper" or "roman" changes nothing.
#include "dialogs/insert/FieldEntries.h"

#include "document/Doc.h"
#include "document/fields/DatePicture.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "editing/EditOperationArgs.h"
#include "editing/fields/Bookmarks.h"
#include "foundation/strings/CodePages.h"

namespace {

// The two types offered twice besides STYLEREF, told apart by their base switch.
constexpr uint8_t kFileNameType = 29;
constexpr uint8_t kFileSizeType = 69;

const wchar_t* const kCaseSwitches[] = {nullptr, L"Upper", L"Lower", L"FirstCap", L"Caps"};
const wchar_t* const kNumberSwitches[] = {L"Arabic", L"alphabetic", L"ALPHABETIC", L"roman", L"ROMAN"};

int gRememberedRow = 0;

bool HasInstrSwitch(const std::wstring& instruction, const wchar_t* name) {
    const std::vector<TFieldToken> tokens = TokenizeFieldInstr(instruction);
    for (size_t i = 1; i < tokens.size(); ++i)
        if (!tokens[i].Quoted && tokens[i].Text == name) return true;
    return false;
}

void AppendPiece(std::wstring& text, const std::wstring& piece) {
    if (!text.empty()) text += L' ';
    text += piece;
}

}  // namespace

const TFieldDialogEntry FieldDialogEntries[kFieldEntryCount] = {
    {15, 0, nullptr, "Document Title", "The document title as found in the \"File | Properties...\" dialog"},
    {16, 0, nullptr, "Document Subject", "The document subject as found in the \"File | Properties...\" dialog"},
    {19, 0, nullptr, "Document Comments", "The comments found in the \"File | Properties...\" dialog"},
    {18, 0, nullptr, "Document Keywords", "The keywords found in the \"File | Properties...\" dialog"},
    {17, 0, nullptr, "Document Author", "The author's name as found in the \"File | Properties...\" dialog"},
    {20, 0, nullptr, "Last Saved By", "The name of the user who last saved the document"},
    {29, 0, nullptr, "Document Filename", "The document filename (not including path)"},
    {29, 0, L"\\p", "Document Filename (including path)", "The document filename (including path)"},
    {69, fefNumber, nullptr, "Document File Size (in bytes)", "The document size in bytes"},
    {69, fefNumber, L"\\k", "Document File Size (in kilobytes)", "The document size in kilobytes"},
    {21, fefDate, nullptr, "Creation Date",
     "The date and time when the document was first saved (\"Created\" item in the \"Tools | Word Count...\" "
     "dialog)"},
    {22, fefDate, nullptr, "Last Save Date",
     "The date and time when the document was last saved (\"Modified\" item in the \"Tools | Word Count...\" "
     "dialog)"},
    {23, fefDate, nullptr, "Print Date",
     "The date and time when the document was last printed (\"Last printed\" item in the \"Tools | Word "
     "Count...\" dialog)"},
    {31, fefDate, nullptr, "Current Date", "The system current date"},
    {32, fefTime, nullptr, "Current Time", "The system current time"},
    {26, fefNumber, nullptr, "Page Count",
     "The document total number of pages (as found in the \"Tools | Word Count...\" dialog)"},
    {27, fefNumber, nullptr, "Word Count",
     "The document total number of words (as found in the \"Tools | Word Count...\" dialog)"},
    {28, fefNumber, nullptr, "Character Count",
     "The document total number of characters (as found in the \"Tools | Word Count...\" dialog)"},
    {33, fefNumber, nullptr, "Current Page Number", "The number of the corresponding page"},
    {65, fefNumber, nullptr, "Number of Current Section", "The number of the corresponding section"},
    {66, fefNumber, nullptr, "Section Page Count", "The total number of pages in the current section"},
    {37, fefNoCase | fefNumber | fefBookmark, nullptr, "Page Reference",
     "Number of the page containing the bookmark specified below"},
    {10, fefStyle | fefSearch, nullptr, "Style Reference (without numbering)",
     "Contents of the closest paragraph with style as specified below (without its automatic number, if any)"},
    {10, fefStyle | fefSearch, L"\\n", "Style Reference (numbering only)",
     "Number of the closest paragraph with style as specified below (without its trailing periods, if any)"},
    {72, fefNoCase, nullptr, "Note Reference", "Number of a footnote or endnote"},
};

bool OffersDefaultNumbering(uint8_t type) {
    return type == ftPageNumber || type == ftPageRef;
}

// Only the types offered twice tell their entries apart by a switch; the switch is read as a switch.
int FieldEntryOf(uint8_t type, const std::wstring& instruction, int remembered) {
    for (int i = 0; i < kFieldEntryCount; ++i) {
        const TFieldDialogEntry& entry = FieldDialogEntries[i];
        if (entry.Type != type) continue;
        const wchar_t* told = type == ftStyleRef ? L"\\n"
                              : type == kFileNameType ? L"\\p"
                              : type == kFileSizeType ? L"\\k"
                                                      : nullptr;
        if (told && HasInstrSwitch(instruction, told) != (entry.BaseSwitch != nullptr)) continue;
        return i;
    }
    return remembered;
}

TFieldChoice ReadFieldChoice(int entryIndex, const std::wstring& instruction) {
    TFieldChoice choice;
    if (entryIndex < 0 || entryIndex >= kFieldEntryCount) return choice;
    const TFieldDialogEntry& entry = FieldDialogEntries[entryIndex];
    choice.Entry = entryIndex;
    if (!(entry.Flags & fefNoCase)) choice.CaseRow = ParseCaseSwitch(instruction);
    if (entry.Flags & fefNumber)
        choice.NumberRow = ParseNumberFormatSwitch(instruction, OffersDefaultNumbering(entry.Type) ? kDefaultNumberingRow
                                                                                                   : 0);
    if (entry.Flags & (fefDate | fefTime)) choice.Picture = ParseDatePicture(instruction);
    if (entry.Flags & fefSearch) choice.FromBottom = HasInstrSwitch(instruction, L"\\l");
    if (entry.Type == ftPageRef) {
        const TRefFieldInstr ref = ParseRefFieldInstr(instruction);
        choice.Bookmark = ref.Bookmark;
        choice.Hyperlink = ref.Hyperlink;
        choice.RelativePosition = ref.AboveBelow;
    }
    if (entry.Type == ftNoteRef) {
        const TNoteRefInstr ref = ParseNoteRefInstr(WideToCodePage(instruction, DefaultCodePage()));
        choice.NoteBookmark = CodePageToWide(ref.Bookmark, DefaultCodePage());
        choice.NoteFormatted = ref.NoteFormat;
        choice.NoteHyperlink = ref.Hyperlink;
    }
    return choice;
}

std::wstring BuildFieldInstruction(const TFieldChoice& choice, const std::wstring& existing,
                                   const TStyleNameLookup& styles) {
    const TFieldDialogEntry& entry = FieldDialogEntries[choice.Entry >= 0 && choice.Entry < kFieldEntryCount
                                                            ? choice.Entry
                                                            : 0];
    std::wstring text = entry.BaseSwitch ? entry.BaseSwitch : L"";
    if (entry.Flags & fefStyle) {
        std::wstring style = choice.Style;
        if (style.empty() && !existing.empty())
            style = CodePageToWide(ParseStyleRefInstr(styles, existing).Name, DefaultCodePage());
        if (!style.empty()) AppendPiece(text, QuoteFieldText(style));
    }
    if ((entry.Flags & fefSearch) && choice.FromBottom) AppendPiece(text, L"\\l");
    if (entry.Flags & fefBookmark) {
        const std::wstring bookmark = choice.Bookmark.empty() ? ParseRefFieldInstr(existing).Bookmark : choice.Bookmark;
        if (!bookmark.empty()) AppendPiece(text, QuoteFieldText(bookmark));
    }
    if (entry.Type == ftPageRef) {
        if (choice.Hyperlink) AppendPiece(text, L"\\h");
        if (choice.RelativePosition) AppendPiece(text, L"\\p");
    }
    if ((entry.Flags & (fefDate | fefTime)) && !choice.Picture.empty())
        AppendPiece(text, L"\\@ " + QuoteFieldText(ExpandDateTimePicture(choice.Picture)));
    if (!(entry.Flags & fefNoCase) && choice.CaseRow > 0 && choice.CaseRow < 5)
        AppendPiece(text, std::wstring(L"\\* ") + kCaseSwitches[choice.CaseRow]);
    if ((entry.Flags & fefNumber) && choice.NumberRow >= 0 && choice.NumberRow < 5)
        AppendPiece(text, std::wstring(L"\\* ") + kNumberSwitches[choice.NumberRow]);
    if (entry.Type == ftNoteRef) {
        std::wstring bookmark = choice.NoteBookmark;
        if (bookmark.empty())
            bookmark = CodePageToWide(ParseNoteRefInstr(WideToCodePage(existing, DefaultCodePage())).Bookmark,
                                      DefaultCodePage());
        if (!bookmark.empty()) AppendPiece(text, QuoteFieldText(bookmark));
        if (choice.NoteFormatted) text += L" \\f";
        if (choice.NoteHyperlink) text += L" \\h";
    }
    AppendPiece(text, L"\\* MERGEFORMAT");
    return text;
}

int RememberedFieldRow() {
    return gRememberedRow;
}

void RememberFieldRow(int row) {
    if (row >= 0 && row < kFieldEntryCount) gRememberedRow = row;
}

std::string EnsureNoteBookmark(TDoc& doc, TField* note) {
    TDocRangeRec mark;
    if (!note || !doc.GetFieldRange(note, mark)) return {};
    if (TField* around = doc.GetFieldAt(mark.StartPos, nullptr, nullptr, 255, fkBookmark))
        return WideToCodePage(around->Instruction, DefaultCodePage());
    std::string name;
    for (int n = 1; name.empty() || HasBookmark(doc, name); ++n) name = "_Ref" + std::to_string(n);
    TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
    const TDocPosRec caret = doc.CaretPos;
    doc.Select(mark.StartPos.ParIndex, mark.StartPos.CharIndex, mark.EndPos.ParIndex, mark.EndPos.CharIndex);
    RunOperation(doc, TInsertBookmarkArgs{.name = &name});
    doc.Select(caret.ParIndex, caret.CharIndex, caret.ParIndex, caret.CharIndex);
    doc.MoveCaretTo(caret.ParIndex, caret.CharIndex, 0, 0);
    return name;
}
