// The Field dialog from its resource, driven with real messages: the instruction each choice gives, the groups an
// entry shows, OK held back while the entry cannot be completed, an existing field read back through the switch
// parsers, and Esc changing nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/FieldEntries.h"
#include "dialogs/insert/FieldForm.h"
#include "editing/UndoTestSupport.h"
#include "foundation/OptionsScope.h"

namespace fieldformtest {

namespace {

using D = TModalDriver;

// A list row chosen as a click would: the selection, then the list's notice to its parent.
D::TStep Pick(std::string control, int row) {
    // Captures by value because the step runs later, when Pick's own parameters are gone.
    return [control, row](HWND d) {
        const HWND list = D::Control(d, control);
        // LB_SETCURSEL does not make the list send LBN_SELCHANGE, so without the message below the
        // dialog would not learn of the new row.
        SendMessageA(list, LB_SETCURSEL, row, 0);
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    };
}

// Gives -1 (LB_ERR) when no row is selected.
int Selected(HWND d, const char* control) {
    return static_cast<int>(SendMessageA(D::Control(d, control), LB_GETCURSEL, 0, 0));
}

// IsWindowVisible also looks at the parents, so a control inside a hidden panel counts as not
// shown.
bool Shown(HWND d, const char* control) {
    return IsWindowVisible(D::Control(d, control)) != 0;
}

int EntryNamed(const char* name) {
    for (int i = 0; i < kFieldEntryCount; ++i)
        if (std::string(FieldDialogEntries[i].Name) == name) return i;
    ADD_FAILURE() << name;
    return 0;
}

// Gives each test a document with one plain paragraph, holding no bookmark and no note, and runs
// the dialog on it through Run.
class FieldFormTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        Add("Alpha{0}");
        // The remembered row outlives a dialog, so it is put back to the first one; otherwise a
        // test would open on the entry that an earlier one chose.
        RememberFieldRow(0);
    }
    // Returns whether the dialog was accepted. The type and instructions go in as the field's
    // present state and come out as the choice. The driver has to exist before the call, because
    // the modal dialog returns only once it is closed, and Finished then shows that no step was
    // left over.
    bool Run(std::vector<D::TStep> steps, uint8_t& type, std::vector<std::wstring>& instructions) {
        D driver("Field", std::move(steps));
        const bool accepted = ShowFieldDialog(*doc, type, instructions);
        EXPECT_TRUE(driver.Finished());
        return accepted;
    }

    TOptionsScope options_;
};

}  // namespace

TEST_F(FieldFormTest, EachChoiceGivesItsInstruction) {
    const struct {
        const char* entry;
        int caseRow;    // -1: left as it opened
        int numberRow;  // -1: left as it opened
        uint8_t type;
        const wchar_t* instruction;
    } cases[] = {
        {"Current Page Number", -1, -1, 33, L"\\* MERGEFORMAT"},
        {"Current Page Number", 1, -1, 33, L"\\* Upper \\* MERGEFORMAT"},
        {"Document File Size (in kilobytes)", -1, 4, 69, L"\\k \\* ROMAN \\* MERGEFORMAT"},
        {"Document Title", 3, -1, 15, L"\\* FirstCap \\* MERGEFORMAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The entry is picked first, since it decides which groups the dialog shows; -1 in the
        // table leaves a list out of the steps, so its opening row is tested.
        std::vector<D::TStep> steps{Pick("FieldLstBx", EntryNamed(c.entry))};
        if (c.caseRow >= 0) steps.push_back(Pick("CaseLstBx", c.caseRow));
        if (c.numberRow >= 0) steps.push_back(Pick("NumFmtLstBx", c.numberRow));
        steps.push_back(D::ClickOn("OK"));
        // 255 is none of the expected types, so a match proves that the dialog wrote its own.
        uint8_t type = 255;
        std::vector<std::wstring> instructions{L""};
        EXPECT_TRUE(Run(steps, type, instructions));
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(std::vector<std::wstring>{c.instruction}, instructions);
        EXPECT_EQ(EntryNamed(c.entry), RememberedFieldRow()) << "the row is remembered for the next time";
    }
}

TEST_F(FieldFormTest, TheEntryShowsItsGroupsAndAPageReferenceNeedsABookmark) {
    // What the dialog looks like after one pick: which groups are visible, whether OK is enabled,
    // and how long the number list is.
    struct TSeen {
        bool cases, numbers, dates, styles, bookmarks, notes, ok;
        int numberRows;
    };
    std::vector<TSeen> seen;
    // Holds seen by reference, so every use of this step appends to the same vector and the
    // entries stand in the order of the picks.
    auto look = [&](HWND d) {
        seen.push_back({Shown(d, "CaseLstBx"), Shown(d, "NumFmtLstBx"), Shown(d, "DateFmtLstBx"),
                        Shown(d, "StyleLstBx"), Shown(d, "BookmarkLstBx"), Shown(d, "NoteRefPanel"),
                        IsWindowEnabled(D::ChildWithText(d, "OK")) != 0,
                        static_cast<int>(SendMessageA(D::Control(d, "NumFmtLstBx"), LB_GETCOUNT, 0, 0))});
    };
    uint8_t type = 255;
    std::vector<std::wstring> instructions{L""};
    // Each pick is followed by a look, six pairs in all, and Esc then ends the dialog, which is
    // why Run must return false.
    EXPECT_FALSE(Run({Pick("FieldLstBx", EntryNamed("Document Title")), look,
                      Pick("FieldLstBx", EntryNamed("Current Page Number")), look,
                      Pick("FieldLstBx", EntryNamed("Current Date")), look,
                      Pick("FieldLstBx", EntryNamed("Style Reference (without numbering)")), look,
                      Pick("FieldLstBx", EntryNamed("Page Reference")), look,
                      Pick("FieldLstBx", EntryNamed("Note Reference")), look,
                      [](HWND d) { D::PressEscape(d); }},
                     type, instructions));
    // A missing look would shift or shorten the list, so the test stops before indexing it.
    ASSERT_EQ(6u, seen.size());
    // In the order of the picks above. The last two have OK disabled because the document has
    // neither bookmark nor note. The number list has a sixth row for the page number and the page
    // reference, and keeps five rows where the group is hidden.
    const TSeen expected[] = {
        {true, false, false, false, false, false, true, 5},  {true, true, false, false, false, false, true, 6},
        {true, false, true, false, false, false, true, 5},   {true, false, false, true, false, false, true, 5},
        {false, true, false, false, true, false, false, 6},  {false, false, false, false, false, true, false, 5},
    };
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].cases, seen[i].cases);
        EXPECT_EQ(expected[i].numbers, seen[i].numbers);
        EXPECT_EQ(expected[i].dates, seen[i].dates);
        EXPECT_EQ(expected[i].styles, seen[i].styles);
        EXPECT_EQ(expected[i].bookmarks, seen[i].bookmarks);
        EXPECT_EQ(expected[i].notes, seen[i].notes);
        EXPECT_EQ(expected[i].ok, seen[i].ok) << "no bookmark, no note: nothing to refer to";
        EXPECT_EQ(expected[i].numberRows, seen[i].numberRows);
    }
    // Both still hold what was passed in.
    EXPECT_EQ(255, type);
    EXPECT_EQ(std::vector<std::wstring>{L""}, instructions);
}

// A style named like a case switch is a name, not a switch: the field reopens in original case and keeps it.
TEST_F(FieldFormTest, AnExistingFieldReopensAsItsSwitchesSay) {
    // The starting -1 is no valid row, so a look that never ran cannot pass for a match.
    int entry = -1, caseRow = -1, numberRow = -1;
    uint8_t type = 10;
    std::vector<std::wstring> instructions{L"STYLEREF \"Uppercase Title\" \\l"};
    EXPECT_TRUE(Run({[&](HWND d) {
                         entry = Selected(d, "FieldLstBx");
                         caseRow = Selected(d, "CaseLstBx");
                     },
                     D::ClickOn("OK")},
                    type, instructions));
    EXPECT_EQ(EntryNamed("Style Reference (without numbering)"), entry);
    EXPECT_EQ(0, caseRow);
    // No control was touched, so \l must survive from the existing field; the keyword is dropped
    // and MERGEFORMAT added.
    EXPECT_EQ(std::vector<std::wstring>{L"\"Uppercase Title\" \\l \\* MERGEFORMAT"}, instructions);

    type = 33;
    // The number switch stands before the case switch here, while the result below has them the
    // other way round: the instruction is written anew from the rows read, 2 for Lower and 3 for
    // roman, and not copied.
    instructions = {L"PAGE \\* roman \\* Lower"};
    EXPECT_TRUE(Run({[&](HWND d) {
                         entry = Selected(d, "FieldLstBx");
                         caseRow = Selected(d, "CaseLstBx");
                         numberRow = Selected(d, "NumFmtLstBx");
                     },
                     D::ClickOn("OK")},
                    type, instructions));
    EXPECT_EQ(EntryNamed("Current Page Number"), entry);
    EXPECT_EQ(2, caseRow);
    EXPECT_EQ(3, numberRow);
    EXPECT_EQ(std::vector<std::wstring>{L"\\* Lower \\* roman \\* MERGEFORMAT"}, instructions);
}

}  // namespace fieldformtest
