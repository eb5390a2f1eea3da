// The note stories follow the order of their references: after references move, their notes' paragraphs are
// moved to match, recorded. Not while a deletion holds marks lifted: a note whose start mark waits to be put
// back is found nowhere, and the notes after it would be moved before it; the outermost bracket's restore
// puts the order right.
#include <algorithm>
#include <vector>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "editing/EditPrimitives.h"
#include "editing/undo/ParRecords.h"

namespace {

struct TNoteSpan {
    TField* body;
    TDocPosRec refPos;
    int32_t count;
};

}  // namespace

void TDoc::FixNoteOrder() {
    if (!FieldMarkBrackets.empty() || GetStateFlag(sfNoNoteOrder)) return;
    for (TStory story : {stFootnotes, stEndnotes}) {
        if (StoryParCounts[story] == 0) continue;
        std::vector<TNoteSpan> notes;
        const int32_t first = GetStoryFirstPar(story), last = GetStoryLastPar(story);
        for (int32_t p = first; p <= last;) {
            TDocPosRec at;
            SetDocPos(p, 0, at);
            TDocRangeRec body;
            TField* note = GetFieldAt(at, &body, nullptr, 255, fkNoteBody);
            TDocRangeRec refRange;
            if (!note || note->Kind != fkNoteBody || body.StartPos.ParIndex != p || !note->Partner ||
                !GetFieldRange(note->Partner, refRange)) {
                ++p;
                continue;
            }
            const int32_t count = std::max(1, std::min(body.EndPos.ParIndex, last) - p + 1);
            notes.push_back({note, refRange.StartPos, count});
            p += count;
        }
        // Stable: notes whose references share a position keep their order.
        std::stable_sort(notes.begin(), notes.end(), [](const TNoteSpan& a, const TNoteSpan& b) {
            return CompareDocPos(a.refPos, b.refPos) < 0;
        });
        int32_t index = first;
        for (const TNoteSpan& note : notes) {
            int32_t at = -1;
            for (int32_t p = index; p <= GetStoryLastPar(story) && at < 0; ++p) {
                TDocPosRec pos;
                SetDocPos(p, 0, pos);
                TDocRangeRec body;
                if (GetFieldAt(pos, &body, nullptr, 255, fkNoteBody) == note.body && body.StartPos.ParIndex == p)
                    at = p;
            }
            if (at > index) {
                auto* move = new TMoveParsOperation(this);
                move->From = at;
                move->Count = note.count;
                move->To = index;
                move->SourceStory = move->TargetStory = story;
                move->Execute();
            }
            index += note.count;
        }
    }
}
