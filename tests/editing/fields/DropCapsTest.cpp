// Drop caps made, resized and removed by code 86, kept across replacements, and dropped where they no longer
// qualify.
#include <gtest/gtest.h>

#include <string>

#include "editing/UndoTestSupport.h"
#include "document/formatting/DropCapRecord.h"
#include "document/fields/FieldIndex.h"
#include "editing/DispatchFlags.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/fields/DropCaps.h"
#include "editing/undo/UndoHistory.h"

using undotest::Snapshot;

namespace {

// Sends the drop cap command to the document and judges it by the field it leaves, the character
// size, the record and the undo history. Format passes the parameters, or null to remove a cap,
// and acts at the caret, so each test places the caret before calling it. CapLength then reads the
// result back. Tests that loop over cases call SetUp again per case, and the last test skips the
// command and runs the clean-up inside an operation it opens itself.
class DropCapsTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        // Tests here count history entries and undo steps, so recording must be on once the base
        // set-up is done.
        doc->SetStateFlag(dsfKeepsNoUndo, false);
    }
    void Format(const TDropCapParams* params) {
        void* const items[] = {nullptr, const_cast<TDropCapParams*>(params), nullptr};
        doc->ExecuteOperation(eoDropCap, MakeOperationArgs(items));
    }
    // Returns the index where the cap's field ends, which is its letter count because a cap starts
    // at character 0. Both a missing field and a field without a range give 0.
    int32_t CapLength(int32_t par) {
        TField* cap = doc->GetDropCapField(par);
        TDocRangeRec r;
        return cap && doc->GetFieldRange(cap, r) ? r.EndPos.CharIndex : 0;
    }
};

TEST_F(DropCapsTest, OnlyAParagraphStartingWithAVisibleCharacterGetsOne) {
    struct Case {
        const char* name;
        std::string text;
        bool made;
    };
    for (const Case& c : {Case{"a letter", "Once upon a time{2}", true}, Case{"a space", " Once{2}", false},
                          Case{"a tab", "{9}Once{2}", false}, Case{"an empty paragraph", "{2}", false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add("<1=24>" + c.text);
        SetDocPos(0, 0, doc->CaretPos);
        TDropCapParams params;
        params.Lines = 3;
        Format(&params);
        EXPECT_EQ(c.made ? 1 : 0, CapLength(0));
        if (!c.made) {
            // A refused command must not leave an empty step in the history.
            EXPECT_EQ(0, doc->UndoHistory().Count());
            continue;
        }
        TCharFormatRec f;
        doc->GetPar(0)->GetFormatOfChar(0, f);
        // The text is set at 24, so the cap's size has to lie between 48 and 120.
        EXPECT_GT(f[cpSize], 24 * 2);  // three lines high: well above the text
        EXPECT_LT(f[cpSize], 24 * 5);
    }
}

TEST_F(DropCapsTest, MoreLinesMakeItLargerAndKeepItsLetterCount) {
    Add("<1=24>Once upon a time there was a drop cap{2}");
    SetDocPos(0, 0, doc->CaretPos);
    TDropCapParams two;
    two.Lines = 2;
    Format(&two);
    TCharFormatRec small;
    doc->GetPar(0)->GetFormatOfChar(0, small);
    TDropCapParams four;
    four.Lines = 4;
    // Taken while the two-line cap is in place, so the undo below must return to that cap and not
    // to plain text.
    const std::string before = Snapshot(*doc);
    Format(&four);
    TCharFormatRec large;
    doc->GetPar(0)->GetFormatOfChar(0, large);
    EXPECT_GT(large[cpSize], small[cpSize]);
    EXPECT_EQ(1, CapLength(0));
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
    Format(nullptr);  // removed
    EXPECT_EQ(0, CapLength(0));
}

// Values handed to the command are taken into the record's ranges; a position that is no drop cap makes none.
TEST_F(DropCapsTest, ParametersOutOfRangeAreTakenIntoTheRecord) {
    struct Case {
        const char* name;
        uint8_t position, lines;
        int16_t distance;
        bool made;
        TDropCapRecord rec;
    };
    // Lines are held to 1 through 10, so 30 becomes 10 and 0 becomes 1, and a distance of -10
    // becomes 0. Position 0x80 turns into dpDropped, while dpNone makes no cap at all.
    const Case cases[] = {
        {"as given", dpInMargin, 4, 200, true, {dpInMargin, 4, 200, 0}},
        {"too many lines and a negative distance", 0x80, 30, -10, true, {dpDropped, 10, 0, 0}},
        {"no lines", dpDropped, 0, 0, true, {dpDropped, 1, 0, 0}},
        {"no position", dpNone, 3, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add("<1=24>Once upon a time{2}");
        SetDocPos(0, 0, doc->CaretPos);
        TDropCapParams params;
        params.Position = c.position;
        params.Lines = c.lines;
        params.Distance = c.distance;
        Format(&params);
        const TField* cap = doc->GetDropCapField(0);
        ASSERT_EQ(c.made, cap != nullptr);
        if (!cap) continue;
        const TDropCapRecord rec = DropCapRecordOf(cap);
        EXPECT_EQ(c.rec.Position, rec.Position);
        EXPECT_EQ(c.rec.Lines, rec.Lines);
        EXPECT_EQ(c.rec.Distance, rec.Distance);
        EXPECT_EQ(nullptr, BrokenDropCapInvariant(rec));
    }
}

TEST_F(DropCapsTest, ADropCapThatNoLongerQualifiesGoes) {
    TField* cap = NewField(fkDropCap);
    Add("[" + H(cap) + "A]" + H(cap) + "{2}");  // covers the whole text
    doc->MarkFieldsDirty();
    // The clean-up edits the document directly, so it runs between BeginOperation and
    // EndOperation, and the commit comes after the end.
    auto* op = new TOperation(doc.get(), 0);
    doc->BeginOperation(op);
    RemoveInvalidDropCaps(*doc, 0);
    doc->EndOperation();
    doc->CommitOperation(op);
    EXPECT_FALSE(doc->Fields.Contains(cap));
}

}  // namespace
