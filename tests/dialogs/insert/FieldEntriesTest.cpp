// The Field dialog's instructions: what a choice writes, what an instruction reads back as (through the switch
// parsers, so quoted names never read as switches), and the bookmark a chosen note gets.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "dialogs/insert/FieldEntries.h"
#include "document/fields/DatePicture.h"
#include "editing/DispatchFlags.h"
#include "editing/UndoTestSupport.h"
#include "foundation/strings/StringList.h"

namespace fieldentriestest {

using undotest::Snapshot;

namespace {

// Checks both directions between a dialog choice and a field's instruction text, the spelling out
// of named date pictures, and the bookmark that a note reference needs. BuildFieldInstruction
// turns a choice into the text after the field's keyword, while FieldEntryOf and ReadFieldChoice
// go from an existing instruction back to a row and a choice. The tests find rows by entry name,
// so they don't depend on the order of the table. The fixture supplies the document whose styles,
// fields and undo steps are used.
class FieldEntriesTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        // Comes after the base SetUp, which creates the document's starting state; the note test
        // needs the undo step to be recorded so that it can take the bookmark back.
        doc->SetStateFlag(dsfKeepsNoUndo, false);
    }
};

// An unknown name fails the test but still returns row 0, a valid index, so the caller can go on
// without reading outside the table.
int EntryNamed(const char* name) {
    for (int i = 0; i < kFieldEntryCount; ++i)
        if (std::string(FieldDialogEntries[i].Name) == name) return i;
    ADD_FAILURE() << name;
    return 0;
}

TEST_F(FieldEntriesTest, AChoiceWritesItsSwitchesInOrder) {
    struct Case {
        const char* entry;
        TFieldChoice choice;  // Entry is set from the name
        std::wstring existing;
        std::wstring expected;
    };
    // The name or picture and the entry's own switches come first, then case, then number format,
    // then MERGEFORMAT. kDefaultNumberingRow writes no number switch, whereas row 0 writes \*
    // Arabic. A quotation mark inside a name or picture gets a backslash. Where the choice names
    // no style or bookmark, the name comes from the existing instruction but its switches do not:
    // PAGEREF Intro \p with Hyperlink set gives "Intro" \h, without \p.
    const Case cases[] = {
        {"Current Page Number", {.NumberRow = kDefaultNumberingRow}, L"", L"\\* MERGEFORMAT"},
        {"Current Page Number", {.CaseRow = 1, .NumberRow = kDefaultNumberingRow}, L"", L"\\* Upper \\* MERGEFORMAT"},
        {"Current Page Number", {.NumberRow = 0}, L"", L"\\* Arabic \\* MERGEFORMAT"},
        {"Document File Size (in kilobytes)", {.NumberRow = 4}, L"", L"\\k \\* ROMAN \\* MERGEFORMAT"},
        {"Document Filename (including path)", {.CaseRow = 4}, L"", L"\\p \\* Caps \\* MERGEFORMAT"},
        {"Style Reference (numbering only)", {.Style = L"Heading 1", .FromBottom = true}, L"",
         L"\\n \"Heading 1\" \\l \\* MERGEFORMAT"},
        // No style selected (several fields named different ones): each keeps its own.
        {"Style Reference (without numbering)", {}, L"STYLEREF \"Own style\" \\l", L"\"Own style\" \\* MERGEFORMAT"},
        {"Page Reference", {.NumberRow = 1, .Bookmark = L"a\"b", .Hyperlink = true, .RelativePosition = true}, L"",
         L"\"a\\\"b\" \\h \\p \\* alphabetic \\* MERGEFORMAT"},
        {"Page Reference", {.NumberRow = kDefaultNumberingRow, .Hyperlink = true}, L"PAGEREF Intro \\p",
         L"\"Intro\" \\h \\* MERGEFORMAT"},
        {"Current Date", {.CaseRow = 2, .Picture = L"dd MMMM yyyy 'at' HH\"mm"}, L"",
         L"\\@ \"dd MMMM yyyy 'at' HH\\\"mm\" \\* Lower \\* MERGEFORMAT"},
        {"Note Reference", {.NoteBookmark = L"_Ref1", .NoteFormatted = true, .NoteHyperlink = true}, L"",
         L"\"_Ref1\" \\f \\h \\* MERGEFORMAT"},
        {"Note Reference", {.NoteFormatted = false}, L"NOTEREF _Ref4 \\h", L"\"_Ref4\" \\* MERGEFORMAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        TFieldChoice choice = c.choice;
        // The table is const, so the row is set on a copy.
        choice.Entry = EntryNamed(c.entry);
        EXPECT_EQ(c.expected, BuildFieldInstruction(choice, c.existing, doc->GetStyles()));
    }
}

TEST_F(FieldEntriesTest, AnInstructionReadsBackThroughItsSwitchesOnly) {
    struct Case {
        uint8_t type;
        std::wstring instruction;
        const char* entry;
        int caseRow, numberRow;
    };
    // Words inside quotes must not count: "Lower roman" is a style name, and only the \* Lower
    // after it sets case row 2. Number switches are told apart by their case, so ALPHABETIC gives
    // row 2 where the table above writes alphabetic for row 1. Without a number switch, PAGE and
    // PAGEREF read as kDefaultNumberingRow, but the other types here as 0.
    const Case cases[] = {
        {10, L"STYLEREF \"Uppercase\"", "Style Reference (without numbering)", 0, 0},
        {10, L"STYLEREF \"Lower roman\" \\n \\* Lower", "Style Reference (numbering only)", 2, 0},
        {10, L"STYLEREF \"a \\n\"", "Style Reference (without numbering)", 0, 0},
        {33, L"PAGE \\* roman \\* MERGEFORMAT", "Current Page Number", 0, 3},
        {33, L"PAGE \\* FirstCap", "Current Page Number", 3, kDefaultNumberingRow},
        {37, L"PAGEREF \"roman Upper\" \\h", "Page Reference", 0, kDefaultNumberingRow},
        {26, L"NUMPAGES", "Page Count", 0, 0},
        {29, L"FILENAME \\p", "Document Filename (including path)", 0, 0},
        {29, L"FILENAME \\* Upper", "Document Filename", 1, 0},
        {69, L"FILESIZE \\k \\* ALPHABETIC", "Document File Size (in kilobytes)", 0, 2},
        {31, L"DATE \\@ \"dd/MM/yyyy\" \\* Caps", "Current Date", 4, 0},
    };
    for (const Case& c : cases) {
        // Narrowing character by character is enough here because the instructions are all ASCII;
        // the text only labels a failure.
        SCOPED_TRACE(std::string(c.instruction.begin(), c.instruction.end()));
        // The last argument is the row to fall back on, which the final check of this test uses
        // with 7.
        const int entry = FieldEntryOf(c.type, c.instruction, 0);
        EXPECT_EQ(EntryNamed(c.entry), entry);
        const TFieldChoice choice = ReadFieldChoice(entry, c.instruction);
        EXPECT_EQ(c.caseRow, choice.CaseRow);
        EXPECT_EQ(c.numberRow, choice.NumberRow);
    }
    EXPECT_EQ(L"dd/MM/yyyy", ReadFieldChoice(EntryNamed("Current Date"), L"DATE \\@ \"dd/MM/yyyy\"").Picture);
    EXPECT_EQ(7, FieldEntryOf(99, L"WHATEVER \\* Upper", 7)) << "a type the dialog does not offer keeps the row";
}

TEST_F(FieldEntriesTest, AStyleReferenceNamedUppercaseReopensInOriginalCase) {
    const std::wstring instruction = L"STYLEREF \"Uppercase Title\" \\l \\* MERGEFORMAT";
    const int entry = FieldEntryOf(10, instruction, 0);
    TFieldChoice choice = ReadFieldChoice(entry, instruction);
    EXPECT_EQ(0, choice.CaseRow);
    EXPECT_TRUE(choice.FromBottom);
    // The round trip gives the instruction back without its keyword, with \l still in place.
    EXPECT_EQ(L"\"Uppercase Title\" \\l \\* MERGEFORMAT", BuildFieldInstruction(choice, instruction, doc->GetStyles()));
}

TEST(DatePicture, NamedPicturesAreSpelledOutOutsideQuotes) {
    // GetLocaleInfoW counts the terminating null in its result, hence n - 1; on failure it returns
    // 0 and the text is empty.
    auto locale = [](LCTYPE type) {
        wchar_t buffer[96];
        const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 96);
        return std::wstring(buffer, n > 0 ? n - 1 : 0);
    };
    std::wstring time = locale(LOCALE_STIMEFORMAT);
    // Steps over the five characters just written, so the search goes on behind them: "h:mm tt"
    // becomes "h:mm am/pm".
    for (size_t at = 0; (at = time.find(L"tt", at)) != std::wstring::npos; at += 5) time.replace(at, 2, L"am/pm");
    const std::wstring date = locale(LOCALE_SDATE), colon = locale(LOCALE_STIME);
    struct Case {
        std::wstring picture, expected;
    };
    // Expected values come from the machine's own locale, so the test holds under any regional
    // setting. A run of eight d's is no named picture and stays. Slash and colon become the
    // locale's separators only outside quotes, and a quote that is never closed protects
    // everything up to the end.
    const Case cases[] = {
        {L"ddddd", locale(LOCALE_SSHORTDATE)},
        {L"dddddd", locale(LOCALE_SLONGDATE)},
        {L"ttttt", time},
        {L"dddd, MMMM d", L"dddd, MMMM d"},
        {L"dddddddd", L"dddddddd"},
        {L"'ddddd' d/M", L"'ddddd' d" + date + L"M"},
        {L"HH:mm 'a:b", L"HH" + colon + L"mm 'a:b"},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, ExpandDateTimePicture(c.picture));
}

TEST_F(FieldEntriesTest, AChosenNoteGetsABookmarkOnceAsAnUndoableStep) {
    // Occupies _Ref1, so the first free name for a new bookmark is _Ref2.
    TField* taken = NewField(fkBookmark);
    taken->Instruction = L"_Ref1";
    TField* ref = NewField(fkNoteReference);
    TField* body = NewField(fkNoteBody);
    // A reference and its note body point at each other, so both directions are set for each pair.
    ref->Partner = body;
    body->Partner = ref;
    TField* marked = NewField(fkNoteReference);
    TField* markedBody = NewField(fkNoteBody);
    marked->Partner = markedBody;
    markedBody->Partner = marked;
    TField* around = NewField(fkBookmark);
    around->Instruction = L"Kept";
    // The bookmark taken covers only the x, ref stands outside any bookmark, and marked lies
    // inside around. That gives one note which needs a bookmark and one which already has one.
    Add("[" + H(taken) + "x]" + H(taken) + " one[" + H(ref) + "{16}]" + H(ref) + " two[" + H(around) + "[" +
        H(marked) + "{16}]" + H(marked) + "]" + H(around) + "{2}");
    Add("[" + H(body) + "{16} first{2}]" + H(body), stFootnotes);
    Add("[" + H(markedBody) + "{16} second{2}]" + H(markedBody), stFootnotes);
    doc->Selection->Clear();
    // Puts the caret away from both notes, so the checks further down can tell that making a
    // bookmark does not move it.
    SetDocPos(0, 1, doc->CaretPos);
    const std::string before = Snapshot(*doc);

    EXPECT_EQ("Kept", EnsureNoteBookmark(*doc, marked));
    EXPECT_EQ(before, Snapshot(*doc)) << "a note inside a bookmark needs none";

    EXPECT_EQ("_Ref2", EnsureNoteBookmark(*doc, ref));
    doc->MarkFieldsDirty();
    // These are _Ref1, Kept and the new _Ref2.
    EXPECT_EQ(3, doc->GetBookmarkList().Count());
    EXPECT_EQ("_Ref2", EnsureNoteBookmark(*doc, ref)) << "made once";
    EXPECT_EQ(0, doc->CaretPos.ParIndex);
    EXPECT_EQ(1, doc->CaretPos.CharIndex);
    // A single undo must remove the whole bookmark and bring the count back to 2.
    doc->Undo(true);
    doc->MarkFieldsDirty();
    EXPECT_EQ(2, doc->GetBookmarkList().Count());
}

}  // namespace

}  // namespace fieldentriestest
