// The field index kept up to date through edits that add and join paragraphs: after every step each field's
// range, and the order of the index, equal what a walk of the whole document gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "UndoTestSupport.h"
#include "document/fields/FieldIndex.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"

namespace {

// Checks an index maintained across edits against one rebuilt from scratch. The test drives random
// paragraph breaks and joins through the dispatcher, and the fixture's helper compares the two
// indexes after each edit. The helper leaves the document freshly reindexed, so the next edit
// starts from a complete index and a mismatch points to the latest step.
class FieldIndexEditsTest : public undotest::UndoFixture {
protected:
    // The ranges the index gives now, then those of a full walk; they must agree.
    void ExpectIndexCurrent(const std::string& step) {
        std::vector<std::pair<TField*, TDocRangeRec>> kept;
        doc->ReindexFields();
        for (int i = 0; i < doc->FieldIndex.Count(); ++i) {
            auto* field = static_cast<TField*>(doc->FieldIndex[i]);
            TDocRangeRec range{};
            doc->GetFieldRange(field, range);
            kept.emplace_back(field, range);
        }
        // Without this the second reindexing could find nothing to do, and the index would be
        // compared with itself.
        doc->MarkFieldsDirty();
        doc->ReindexFields();
        // Stops here on a differing count, since the loop below uses the same position in both
        // lists.
        ASSERT_EQ(static_cast<int>(kept.size()), doc->FieldIndex.Count()) << step;
        for (int i = 0; i < doc->FieldIndex.Count(); ++i) {
            auto* field = static_cast<TField*>(doc->FieldIndex[i]);
            TDocRangeRec range{};
            doc->GetFieldRange(field, range);
            EXPECT_EQ(kept[static_cast<size_t>(i)].first, field) << step << " entry " << i;
            EXPECT_EQ(0, CompareDocPos(kept[static_cast<size_t>(i)].second.StartPos, range.StartPos)) << step;
            EXPECT_EQ(0, CompareDocPos(kept[static_cast<size_t>(i)].second.EndPos, range.EndPos)) << step;
        }
    }
};

TEST_F(FieldIndexEditsTest, ParagraphBreaksAndJoinsKeepTheIndexCurrent) {
    doc->SetStateFlag(sfHeadless, false);
    TField* a = NewField(fkBookmark);
    TField* b = NewField(fkField, 33);
    TField* c = NewField(fkBookmark);
    // Fields a and b each span a paragraph break while c lies within one paragraph, so edits meet
    // both shapes.
    Add("one [" + H(a) + "two three{2}");
    Add("four ]" + H(a) + "five [" + H(b) + "six{2}");
    Add("seven ]" + H(b) + "eight{2}");
    Add("nine [" + H(c) + "ten]" + H(c) + " eleven{2}");
    Add("twelve{2}");
    doc->ReindexFields();
    // The fixed seed gives the same edits on every run, so a reported step number can be
    // reproduced.
    std::mt19937 rng(7);
    for (int step = 0; step < 200; ++step) {
        const int32_t par = static_cast<int32_t>(rng() % static_cast<uint32_t>(doc->GetParCount()));
        const int32_t length = doc->GetPar(par)->GetCharCount();
        // The last paragraph has none after it to join, so it gets a break whatever the draw.
        if (rng() % 2 == 0 || par + 1 >= doc->GetParCount()) {
            SetDocPos(par, static_cast<int32_t>(rng() % static_cast<uint32_t>(length)), doc->CaretPos);
            doc->Selection->SetSingleRange(doc->CaretPos.ParIndex, doc->CaretPos.CharIndex, doc->CaretPos.ParIndex,
                                           doc->CaretPos.CharIndex);
            TMemory text;
            text.AppendByte(13);
            int32_t flags = 0;
            void* const items[] = {&text, &flags};
            doc->ExecuteOperation(eoTypeText, MakeOperationArgs(items));
        } else {
            TDocPosRec start{}, end{};
            // The count includes the closing mark: "ab{2}" has length 3, so deleting from 2 to the
            // next paragraph's 0 removes only the break.
            SetDocPos(par, length - 1, start);
            SetDocPos(par + 1, 0, end);
            int32_t flags = 0;
            void* const items[] = {nullptr, &start, &end, &flags};
            doc->ExecuteOperation(eoDeleteText, MakeOperationArgs(items));
        }
        ExpectIndexCurrent("step " + std::to_string(step));
        // A fatal assertion leaves only the helper, so the loop has to stop itself.
        if (HasFailure()) return;
        // Undo runs after steps 24, 49 and so on to 199, eight times in all.
        if (step % 25 == 24) {
            doc->Undo(true);
            ExpectIndexCurrent("undo after step " + std::to_string(step));
        }
    }
}

}  // namespace
