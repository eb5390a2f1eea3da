// Random edits (insertions, deletions within and across paragraphs, character and paragraph formatting), then
// everything undone and redone: the document must pass exactly through the states it had.
#include <gtest/gtest.h>

#include <random>

#include "UndoTestSupport.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/ContentRecord.h"
#include "editing/undo/FontRecord.h"
#include "editing/undo/FormatRecords.h"
#include "editing/undo/UndoHistory.h"

using undotest::Snapshot;

namespace {

// Drives the undo history with seeded pseudo-random edits and compares text snapshots on the way
// back and forward. RandomRecord builds one unexecuted record that fits the document as it stands,
// or returns null when the draw comes to nothing. The test performs each record as its own step,
// keeps a snapshot after it, and then walks the snapshots backwards while undoing. Because
// positions are drawn from the current document, a record has to be performed before the next one
// is built.
class RandomUndoTest : public undotest::UndoFixture {
protected:
    // The last character of a paragraph is its mark; spans never take it alone.
    int32_t TextLength(int32_t par) const { return doc->GetPar(par)->GetCharCount() - 1; }

    TSubOperation* RandomRecord(std::mt19937& rng) {
        // Gives 0 to n - 1, and 0 without drawing a number when n is not positive, which also
        // avoids a modulo by zero.
        auto pick = [&](int32_t n) { return n <= 0 ? 0 : static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
        const int32_t pars = doc->GetParCount();
        const int32_t par = pick(pars);
        switch (rng() % 5) {
        case 0: {  // text into one paragraph
            auto* r = new TInsDelOperation(doc.get());
            r->StartPar = par;
            // The + 1 admits the place just before the paragraph mark: with three characters and a
            // mark, TextLength is 3 and the pick is 0 to 3.
            r->StartChar = pick(TextLength(par) + 1);
            r->Content.AppendString(std::string(1 + pick(3), static_cast<char>('a' + pick(26))));
            return r;
        }
        case 1: {  // a paragraph split with new text
            auto* r = new TInsDelOperation(doc.get());
            r->StartPar = par;
            r->StartChar = pick(TextLength(par) + 1);
            // Must agree with the content below, which holds one paragraph end between "nw" and
            // "t".
            r->ParBreaks = 1;
            r->Content.AppendString("nw");
            AppendFormatRecord(r->Content, 23, 2);
            TParFormatRec format = DefaultParFormat;
            format.SpaceBefore = static_cast<int16_t>(pick(4) * 60);
            AppendParFormatBlock(r->Content, format);
            r->Content.AppendString("t");
            return r;
        }
        case 2: {  // a deletion, sometimes across paragraphs
            // Clamped to the last paragraph: with 3 paragraphs, par 1 and a pick of 2 give 2, not
            // 3.
            const int32_t last = std::min(pars - 1, par + pick(3));
            const int32_t startChar = pick(TextLength(par) + 1);
            int32_t endChar = pick(TextLength(last) + 1);
            // Only within one paragraph must the end not precede the start; across paragraphs a
            // smaller EndChar is a valid span. An empty span gives null before anything is
            // allocated.
            if (last == par && endChar < startChar) endChar = startChar;
            if (last == par && endChar == startChar) return nullptr;
            auto* r = new TInsDelOperation(doc.get());
            r->Direction = idRemove;
            r->OwnsObjects = 1;
            r->StartPar = par;
            r->StartChar = startChar;
            r->EndPar = last;
            r->EndChar = endChar;
            // One break is removed for each paragraph boundary crossed, so par 0 to last 2 gives
            // 2.
            r->ParBreaks = last - par;
            return r;
        }
        case 3: {  // character formatting
            auto* r = new TFormatFontOperation(doc.get());
            r->StartPar = par;
            r->EndPar = std::min(pars - 1, par + pick(2));
            r->StartChar = pick(TextLength(par) + 1);
            r->EndChar = pick(TextLength(r->EndPar) + 1);
            // Here a reversed span is swapped rather than emptied, and start equal to end is let
            // through.
            if (r->EndPar == par && r->EndChar < r->StartChar) std::swap(r->StartChar, r->EndChar);
            r->NewValues[pick(4)] = pick(3) + 1;
            return r;
        }
        default: {  // paragraph formatting
            auto* r = new TFormatParsOperation(doc.get());
            r->AddChange(par, 5, pick(3));
            r->AddChange(par, 11, pick(5) * 20);
            return r;
        }
        }
    }
};

TEST_F(RandomUndoTest, UndoAllAndRedoAllPassThroughEveryState) {
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        TField* field = NewField(fkField, 33);
        TField* bookmark = NewField(fkBookmark);
        // The first field lies inside one paragraph, while the bookmark opens in the second and
        // closes in the third, so random deletions can cut either field apart.
        Add("The first <2=1>para<2=0>gr[" + H(field) + "aph]" + H(field) + "{2}");
        Add("A [" + H(bookmark) + "second one{2}");
        Add("<3=1>Thi]" + H(bookmark) + "rd{2}");
        std::mt19937 rng(seed);
        // states[k] is the document after k performed records; a null record adds neither a step
        // nor a state, which keeps the two in line.
        std::vector<std::string> states{Snapshot(*doc)};
        for (int step = 0; step < 40; ++step) {
            TSubOperation* record = RandomRecord(rng);
            if (!record) continue;
            Perform({record});
            states.push_back(Snapshot(*doc));
            ASSERT_EQ(nullptr, doc->UndoHistory().BrokenInvariant());
        }
        // Stops at 1 because states[k - 1] is read: 40 records give 41 states and 40 undos.
        for (size_t k = states.size() - 1; k > 0; --k) {
            doc->Undo(true);
            ASSERT_EQ(states[k - 1], Snapshot(*doc)) << "undo to state " << k - 1;
            ASSERT_EQ(nullptr, doc->UndoHistory().BrokenInvariant());
        }
        doc->RedoAll();
        EXPECT_EQ(states.back(), Snapshot(*doc));
        doc->UndoAll();
        EXPECT_EQ(states.front(), Snapshot(*doc));
        // An index of -1 means that no step is applied any more.
        EXPECT_EQ(-1, doc->UndoHistory().Index());
    }
}

}  // namespace
