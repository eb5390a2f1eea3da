// Browsing by object: the previous or next heading, section, table, field, hyperlink, bookmark or note of the
// current story, the writing tools' next repetition or overlong sentence, chosen in the options, or the next
// match of the find window's pattern (through the find commands' seam). Graphics and pages need the shapes'
// placement and stay with their owners.
#include <string>
#include <vector>

#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/procedures/Procedures.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/settings/Options.h"
#include "layout/pagination/Pagination.h"
#include "tools/words/LongSentenceSearch.h"
#include "tools/words/OverusedWordsServices.h"
#include "tools/words/RepetitionSearch.h"

namespace {

enum TBrowseObject : uint8_t {
    boFind = 0,
    boGraphic = 1,
    boHeading = 2,
    boSection = 3,
    boPage = 4,
    boField = 5,
    boHyperlink = 6,
    boBookmark = 7,
    boFootnote = 8,
    boEndnote = 9,
    boRepetition = 10,
    boLongSentence = 11,
    boTable = 12,
};
constexpr uint8_t kIndexEntryType = 4;

class TBrowsingFlag {
public:
    TBrowsingFlag() { CommandManager().Flags |= cfBrowsing; }
    ~TBrowsingFlag() { CommandManager().Flags &= ~static_cast<uint32_t>(cfBrowsing); }
    TBrowsingFlag(const TBrowsingFlag&) = delete;
    TBrowsingFlag& operator=(const TBrowsingFlag&) = delete;
};

int32_t Compare(const TDocPosRec& a, const TDocPosRec& b) {
    if (a.ParIndex != b.ParIndex) return a.ParIndex < b.ParIndex ? -1 : 1;
    if (a.CharIndex != b.CharIndex) return a.CharIndex < b.CharIndex ? -1 : 1;
    return 0;
}

// Whether a stands strictly beyond b in the browsing direction (after it going down, before it going up).
bool Beyond(const TDocPosRec& a, const TDocPosRec& b, bool next) {
    const int32_t side = Compare(a, b);
    return next ? side > 0 : side < 0;
}

bool SameRange(const TDocRangeRec& a, const TDocRangeRec& b) {
    return Compare(a.StartPos, b.StartPos) == 0 && Compare(a.EndPos, b.EndPos) == 0;
}

void CaretTo(TDoc& doc, int32_t par, int32_t chr, bool next) {
    doc.MoveCaretTo(par, chr, 0, cpfClearSelection);
    doc.ScrollCaretIntoView(next ? smContextBelow : smContextAbove);
}

// The end of travel: the caret is brought back into view where it stands.
void EndReached(TDoc& doc, bool dropSelection) {
    if (dropSelection && doc.HasSelection()) doc.MoveCaretTo(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, 0,
                                                              cpfClearSelection);
    doc.ScrollCaretIntoView(smPlain);
}

bool IsHeadingPar(TDoc& doc, int32_t par) {
    const TStyle* style = doc.GetStyles().StyleAt(doc.GetPar(par)->Format.StyleIndex);
    return style && style->IsHeading();
}

bool InTable(TDoc& doc, int32_t par) {
    return doc.GetPar(par)->Format.InTable > 0;
}

void BrowseHeading(TDoc& doc, bool next) {
    const int32_t caret = doc.CaretPos.ParIndex;
    const TStory story = doc.GetStoryOfPar(caret);
    const int32_t first = doc.GetStoryFirstPar(story), last = doc.GetStoryLastPar(story);
    for (int32_t p = next ? caret + 1 : caret - 1; p >= first && p <= last; p += next ? 1 : -1) {
        if (!IsHeadingPar(doc, p)) continue;
        CaretTo(doc, p, 0, next);
        return;
    }
    if (IsHeadingPar(doc, caret)) EndReached(doc, false);
}

void BrowseSection(TDoc& doc, bool next) {
    doc.RebuildSectionIndex();
    const TSection* current = doc.GetSectionOfPar(doc.CaretPos.ParIndex);
    const int index = current ? doc.Sections.IndexOf(const_cast<TSection*>(current)) : -1;
    if (index < 0) return;
    if (next) {
        const bool last = index + 1 >= doc.Sections.Count();
        const int32_t par = last ? doc.CaretPos.ParIndex : static_cast<TSection*>(doc.Sections[index + 1])->FirstPar;
        CaretTo(doc, par, 0, next);
        return;
    }
    const TSection* target = index > 0 ? static_cast<TSection*>(doc.Sections[index - 1]) : current;
    CaretTo(doc, target->FirstPar, 0, next);
}

void BrowseTable(TDoc& doc, bool next) {
    const int32_t caret = doc.CaretPos.ParIndex;
    const TStory story = doc.GetStoryOfPar(caret);
    const int32_t first = doc.GetStoryFirstPar(story), last = doc.GetStoryLastPar(story);
    int32_t from = caret, to = caret;
    if (InTable(doc, caret)) {
        TDocRangeRec table{};
        doc.GetTableRange(caret, table);
        from = table.StartPos.ParIndex;
        to = table.EndPos.ParIndex;
    }
    for (int32_t p = next ? to + 1 : from - 1; p >= first && p <= last; p += next ? 1 : -1) {
        if (!InTable(doc, p)) continue;
        TDocRangeRec table{};
        doc.GetTableRange(p, table);
        CaretTo(doc, table.StartPos.ParIndex, 0, next);
        return;
    }
    if (InTable(doc, caret)) EndReached(doc, false);
}

bool MarkOfObject(const TField& field, uint8_t object) {
    switch (object) {
        case boField:
            return field.Kind == fkField && field.Type != kIndexEntryType && field.Type != ftSymbol &&
                   field.Type != ftHyperlink;
        case boHyperlink: return field.Kind == fkField && field.Type == ftHyperlink;
        case boBookmark: return field.Kind == fkBookmark;
        case boFootnote: return field.Kind == fkNoteReference && field.Partner && !field.Partner->Endnote;
        case boEndnote: return field.Kind == fkNoteReference && field.Partner && field.Partner->Endnote;
        default: return false;
    }
}

// The nearest mark of the object in the direction of travel within the caret's story; a mark over exactly the
// selection is the current one and is passed.
void BrowseMarks(TDoc& doc, uint8_t object, bool next) {
    const TDocPosRec caret = doc.CaretPos;
    const TStory story = doc.GetStoryOfPar(caret.ParIndex);
    TDocRangeRec selected{};
    const bool hasSelection = doc.HasSelection();
    if (hasSelection) doc.Selection->GetSpan(selected);
    const TField* best = nullptr;
    TDocRangeRec bestRange{};
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc.Fields[i]);
        TDocRangeRec range{};
        if (!MarkOfObject(*field, object) || !doc.GetFieldRange(field, range)) continue;
        if (doc.GetStoryOfPar(range.StartPos.ParIndex) != story) continue;
        if (hasSelection && SameRange(range, selected)) continue;
        if (!Beyond(range.StartPos, hasSelection ? selected.StartPos : caret, next)) continue;
        if (best && !Beyond(bestRange.StartPos, range.StartPos, next)) continue;
        best = field;
        bestRange = range;
    }
    if (!best) {
        EndReached(doc, object == boBookmark);
        return;
    }
    if (Compare(bestRange.StartPos, bestRange.EndPos) == 0) {
        CaretTo(doc, bestRange.StartPos.ParIndex, bestRange.StartPos.CharIndex, next);
        return;
    }
    doc.Select(bestRange.StartPos.ParIndex, bestRange.StartPos.CharIndex, bestRange.EndPos.ParIndex,
               bestRange.EndPos.CharIndex);
    doc.ScrollCaretIntoView(next ? smContextBelow : smContextAbove);
}

// Inside a note story the neighbouring note, by its body's range.
void BrowseNoteBodies(TDoc& doc, bool endnotes, bool next) {
    const TDocPosRec caret = doc.CaretPos;
    TDocRangeRec holding{};
    holding.StartPos.ParIndex = -1;
    const TField* best = nullptr;
    TDocRangeRec bestRange{};
    std::vector<std::pair<const TField*, TDocRangeRec>> bodies;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc.Fields[i]);
        TDocRangeRec range{};
        if (field->Kind != fkNoteBody || (field->Endnote != 0) != endnotes || !doc.GetFieldRange(field, range))
            continue;
        if (Compare(range.StartPos, caret) <= 0 && Compare(caret, range.EndPos) <= 0) holding = range;
        bodies.emplace_back(field, range);
    }
    // From the note holding the caret (or the caret itself) on.
    const TDocPosRec ref = holding.StartPos.ParIndex >= 0 && Compare(holding.StartPos, holding.EndPos) != 0
                               ? holding.StartPos
                               : caret;
    for (const auto& [field, range] : bodies) {
        if (!Beyond(range.StartPos, ref, next)) continue;
        if (best && !Beyond(bestRange.StartPos, range.StartPos, next)) continue;
        best = field;
        bestRange = range;
    }
    if (!best) {
        EndReached(doc, false);
        return;
    }
    CaretTo(doc, bestRange.StartPos.ParIndex, bestRange.StartPos.CharIndex, next);
}

}  // namespace

bool BrowseObjectBuilt(uint8_t object) {
    switch (object) {
        case boHeading: case boSection: case boTable: case boField: case boHyperlink: case boBookmark:
        case boFootnote: case boEndnote: case boRepetition: case boLongSentence:
            return true;
        case boFind: return Answers<TBrowseFindServices>().browseFind != nullptr;
        default:
            return false;
    }
}

void BrowseObject(TDoc& doc, int32_t id) {
    const uint8_t object = Options().internal.navObjType;
    if (!BrowseObjectBuilt(object)) return;
    const bool next = id == kCmdNextBrowseObject;
    TBrowsingFlag browsing;
    if (object == boFind) {
        Answers<TBrowseFindServices>().browseFind(doc, next);
        return;
    }
    if (doc.EditedHeaderFooter && Answers<TProcedureServices>().executeCommand)
        Answers<TProcedureServices>().executeCommand(kCmdHeaderAndFooter);
    doc.ReindexFields();
    switch (object) {
        case boHeading: BrowseHeading(doc, next); break;
        case boSection: BrowseSection(doc, next); break;
        case boTable: BrowseTable(doc, next); break;
        // The overused-words window's searches with its options; browsing keeps them quiet when nothing is found.
        case boRepetition:
        case boLongSentence: {
            if (Answers<TOverusedBrowseServices>().browse) {
                Answers<TOverusedBrowseServices>().browse(doc, object == boLongSentence, next);
                break;
            }
            const TMiscOptions& o = Options().misc;
            if (object == boLongSentence)
                FindLongSentence(doc, next, o.sentSize);
            else
                FindRepetition(doc, next,
                               {o.minDistance, (o.overusedFlags & ooInflectedForms) != 0, (o.overusedFlags & ooHomophones) != 0});
            break;
        }
        case boFootnote:
        case boEndnote: {
            const TStory noteStory = object == boFootnote ? stFootnotes : stEndnotes;
            if (doc.GetStoryOfPar(doc.CaretPos.ParIndex) == noteStory)
                BrowseNoteBodies(doc, object == boEndnote, next);
            else
                BrowseMarks(doc, object, next);
            break;
        }
        default: BrowseMarks(doc, object, next); break;
    }
}
