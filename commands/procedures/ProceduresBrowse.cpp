// Browsing by object: the previous or next page, graphic, heading, section, table, field, hyperlink, bookmark or
// note of the current story, the writing tools' next repetition or overlong sentence, chosen in the options, or
// the next match of the find window's pattern (through the find commands' seam).
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/procedures/Procedures.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/ContentStream.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/List.h"
#include "foundation/settings/Options.h"
#include "layout/boxes/Box.h"
#include "layout/paint/Painting.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"
#include "tools/words/LongSentenceSearch.h"
#include "tools/words/OverusedWordsServices.h"
#include "tools/words/RepetitionSearch.h"

namespace {

// BrowseObject compares these values with the number held in the options, so renumbering them
// would change what a stored choice browses.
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

// Keeps cfBrowsing raised for as long as the object lives, so each return path of BrowseObject
// lowers it again. The destructor clears the bit without restoring an earlier value; a copy would
// therefore lower it too soon, which is why copying is deleted.
class TBrowsingFlag {
public:
    TBrowsingFlag() { CommandManager().Flags |= cfBrowsing; }
    ~TBrowsingFlag() { CommandManager().Flags &= ~static_cast<uint32_t>(cfBrowsing); }
    TBrowsingFlag(const TBrowsingFlag&) = delete;
    TBrowsingFlag& operator=(const TBrowsingFlag&) = delete;
};

// Orders by paragraph, then by character, and ignores the other members of the position, so two
// records that differ only in line or page compare equal. (3, 9) comes before (4, 0).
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

// Selects from the anchor to (par, chr), the caret at the latter.
void SelectTo(TDoc& doc, const TDocPosRec& anchor, int32_t par, int32_t chr) {
    // The anchor may lie behind the target, as it does when browsing upwards. The caret is then
    // located and set explicitly at the target end.
    doc.Select(anchor.ParIndex, anchor.CharIndex, par, chr);
    TDocPosRec caret{};
    SetDocPos(par, chr, caret);
    doc.LocatePosition(caret, 0);
    doc.SetCaretPos(caret, cpfNoRefresh);
}

void CaretTo(TDoc& doc, int32_t par, int32_t chr, bool next) {
    doc.MoveCaretTo(par, chr, 0, cpfClearSelection);
    doc.ScrollCaretIntoView(next ? smContextBelow : smContextAbove);
}

// The end of travel: the caret is brought back into view where it stands.
void EndReached(TDoc& doc, bool dropSelection) {
    // Only the bookmark search passes dropSelection as true; for the other objects the selection
    // survives when nothing further is found.
    if (dropSelection && doc.HasSelection()) doc.MoveCaretTo(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, 0,
                                                              cpfClearSelection);
    doc.ScrollCaretIntoView(smPlain);
}

bool IsHeadingPar(TDoc& doc, int32_t par) {
    // StyleAt may give no style, and such a paragraph counts as no heading.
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
    // Starts beside the caret's paragraph, so a heading holding the caret is not found again. The
    // story's first and last paragraphs bound the walk, and a caret already at the edge makes the
    // loop end at once.
    for (int32_t p = next ? caret + 1 : caret - 1; p >= first && p <= last; p += next ? 1 : -1) {
        if (!IsHeadingPar(doc, p)) continue;
        CaretTo(doc, p, 0, next);
        return;
    }
    // No heading lies that way. The view is moved only when the caret itself stands in a heading;
    // otherwise the command leaves everything as it is.
    if (IsHeadingPar(doc, caret)) EndReached(doc, false);
}

void BrowseSection(TDoc& doc, bool next) {
    // The lookups below read the section list, so it is rebuilt before they run.
    doc.RebuildSectionIndex();
    const TSection* current = doc.GetSectionOfPar(doc.CaretPos.ParIndex);
    const int index = current ? doc.Sections.IndexOf(const_cast<TSection*>(current)) : -1;
    if (index < 0) return;
    if (next) {
        // In the last section there is nothing to advance to, and the caret goes to the start of
        // its own paragraph instead.
        const bool last = index + 1 >= doc.Sections.Count();
        const int32_t par = last ? doc.CaretPos.ParIndex : static_cast<TSection*>(doc.Sections[index + 1])->FirstPar;
        CaretTo(doc, par, 0, next);
        return;
    }
    // From the second section on, this goes to the start of the section before; in the first one
    // it falls back to that section's own start.
    const TSection* target = index > 0 ? static_cast<TSection*>(doc.Sections[index - 1]) : current;
    CaretTo(doc, target->FirstPar, 0, next);
}

void BrowseTable(TDoc& doc, bool next) {
    const int32_t caret = doc.CaretPos.ParIndex;
    const TStory story = doc.GetStoryOfPar(caret);
    const int32_t first = doc.GetStoryFirstPar(story), last = doc.GetStoryLastPar(story);
    int32_t from = caret, to = caret;
    // Widens the starting point to the whole table around the caret, so its other paragraphs are
    // not taken for a new table. With the caret in paragraph 6 of a table spanning 4 to 9, the
    // search starts at 10 going down and at 3 going up.
    if (InTable(doc, caret)) {
        TDocRangeRec table{};
        doc.GetTableRange(caret, table);
        from = table.StartPos.ParIndex;
        to = table.EndPos.ParIndex;
    }
    for (int32_t p = next ? to + 1 : from - 1; p >= first && p <= last; p += next ? 1 : -1) {
        if (!InTable(doc, p)) continue;
        TDocRangeRec table{};
        // Going up, p is the last paragraph of the table it meets, so the table's range is needed
        // to put the caret at its start.
        doc.GetTableRange(p, table);
        CaretTo(doc, table.StartPos.ParIndex, 0, next);
        return;
    }
    if (InTable(doc, caret)) EndReached(doc, false);
}

// Index entries, symbols and hyperlinks are fields as well but are left out of plain field
// browsing. A note reference is told apart by the Endnote flag of its partner, and one without a
// partner matches neither kind.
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
    // The whole list is scanned and the nearest match kept, so the result does not depend on the
    // order of the fields.
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc.Fields[i]);
        TDocRangeRec range{};
        if (!MarkOfObject(*field, object) || !doc.GetFieldRange(field, range)) continue;
        if (doc.GetStoryOfPar(range.StartPos.ParIndex) != story) continue;
        if (hasSelection && SameRange(range, selected)) continue;
        // With a selection the distance is measured from its start, since the caret may stand at
        // either end of it.
        if (!Beyond(range.StartPos, hasSelection ? selected.StartPos : caret, next)) continue;
        // A candidate replaces the best one only when it lies strictly nearer. Going down with the
        // best at character 10 of a paragraph, one at 7 replaces it and one at 12 does not; of two
        // with the same start the first listed stays.
        if (best && !Beyond(bestRange.StartPos, range.StartPos, next)) continue;
        best = field;
        bestRange = range;
    }
    if (!best) {
        EndReached(doc, object == boBookmark);
        return;
    }
    // A mark with an empty range has nothing to select, so the caret alone goes there.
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
    // The value -1 means that no note body holding the caret has been found.
    holding.StartPos.ParIndex = -1;
    const TField* best = nullptr;
    TDocRangeRec bestRange{};
    std::vector<std::pair<const TField*, TDocRangeRec>> bodies;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc.Fields[i]);
        TDocRangeRec range{};
        if (field->Kind != fkNoteBody || (field->Endnote != 0) != endnotes || !doc.GetFieldRange(field, range))
            continue;
        // Both ends count as inside. The bodies are gathered first and compared in a second pass,
        // because the one holding the caret may come late in the list and it decides where the
        // search starts.
        if (Compare(range.StartPos, caret) <= 0 && Compare(caret, range.EndPos) <= 0) holding = range;
        bodies.emplace_back(field, range);
    }
    // From the note holding the caret (or the caret itself) on.
    const TDocPosRec ref = holding.StartPos.ParIndex >= 0 && Compare(holding.StartPos, holding.EndPos) != 0
                               ? holding.StartPos
                               : caret;
    // Measuring from the holding note's start matters going up: with the caret at character 8 of a
    // note that starts at 0, the nearest start above the caret would be that same note's. From its
    // start the search reaches the note before.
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

// ---- pages

constexpr int32_t kPageTopGap = 10;  // pixels of the window above a browsed page's top

int32_t CaretPageIndex(TDoc& doc) {
    // Locating a copy yields the page the caret is on now without moving the caret itself.
    TDocPosRec pos = doc.CaretPos;
    doc.LocatePosition(pos, pos.LineIndex);
    return pos.PageIndex;
}

// The first text line of the page; false for a page without one.
bool FirstLineOfPage(TDoc& doc, int32_t page, TDocPosRec& start) {
    const TPage* box = doc.GetPage(page);
    if (!box) return false;
    // The caller owns the collected list, and the unique_ptr frees it on every return; start is
    // written only when the result is true.
    std::unique_ptr<TList> lines(box->CollectLines(kTextStories));
    if (!lines || lines->Count() == 0) return false;
    const auto* line = static_cast<const TLine*>((*lines)[0]);
    if (!line->Par) return false;
    start = TDocPosRec{};
    SetDocPos(line->Par->Index, line->FirstChar, start);
    return true;
}

void BrowsePage(TDoc& doc, bool next) {
    // Page browsing does nothing in the other views.
    if (doc.ViewMode != vmPageLayout) return;
    // Without this the page count could stop short of the document's end, and the clamp below
    // would hold the travel at the last page laid out so far.
    doc.PaginateToEnd();
    const int32_t count = doc.GetPageCount();
    if (count == 0) return;
    const int32_t step = next ? 1 : -1;
    // The clamp keeps the travel inside the document: from page index 9 of 10, next gives 9 again,
    // so the command scrolls to the top of the same page.
    int32_t page = std::clamp(CaretPageIndex(doc) + step, 0, count - 1);
    TDocPosRec start{};
    // Pages without a text line are passed in the direction of travel. Running off either end
    // returns before anything has been scrolled or moved.
    while (!FirstLineOfPage(doc, page, start)) {
        page += step;
        if (page < 0 || page >= count) return;
    }
    RECT rect{};
    doc.GetPageRect(page, rect);
    // A page whose top is at 1200 is scrolled to 1190, which leaves the gap visible above it.
    doc.SetScrollTop(rect.top - kPageTopGap);
    // While a header or footer is still being edited only the view moves; the caret stays in the
    // text being edited.
    if (doc.EditedHeaderFooter) return;
    // The page's top stays where it was put: the caret follows without scrolling.
    TStateFlagScope noCaretScroll(doc, sfNoCaretScroll, true);
    // A negative result means that Shift is down. The selection is then extended from its existing
    // anchor, so several pages browsed with Shift held grow one selection; without a selection the
    // caret becomes the anchor.
    if (GetKeyState(VK_SHIFT) < 0) {
        const TDocPosRec anchor = doc.HasSelection() ? doc.SelAnchor : doc.CaretPos;
        SelectTo(doc, anchor, start.ParIndex, start.CharIndex);
        return;
    }
    doc.MoveCaretTo(start.ParIndex, start.CharIndex, 0, cpfClearSelection);
}

// ---- graphics

struct TGraphicMark {
    TDocPosRec pos;
    TShape* shape;
    // Decides how the graphic is selected: a floating shape goes into SelectedShapes, an inline
    // picture is selected as its one character in the text.
    bool floating;
};

// The pictures of the story in the order of their anchors: floating shapes by their anchor fields, inline
// pictures by their object characters; horizontal lines are no graphics.
std::vector<TGraphicMark> StoryGraphics(TDoc& doc, TStory story) {
    std::vector<TGraphicMark> marks;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc.Fields[i]);
        if (field->Kind != fkObjectAnchor) continue;
        TShape* shape = ShapeOfAnchorField(field);
        TDocRangeRec range{};
        if (!shape || shape->IsHorizontalLine() || !doc.GetFieldRange(field, range)) continue;
        if (doc.GetStoryOfPar(range.StartPos.ParIndex) != story) continue;
        marks.push_back({range.StartPos, shape, true});
    }
    const int32_t first = doc.GetStoryFirstPar(story), last = doc.GetStoryLastPar(story);
    for (int32_t p = first; p <= last; ++p) {
        const TPar* par = doc.GetPar(p);
        // The flag for anchored objects is relied on only in normalized paragraphs, where its
        // absence spares the scan of the characters. Other paragraphs are always scanned.
        if ((par->Flags & pfNormalized) && !(par->Flags & pfHasAnchoredObjects)) continue;
        for (int32_t c = 0; c < par->GetCharCount(); ++c) {
            if (par->GetCharClass(c) != kClassAnchoredObject) continue;
            TDocPosRec pos{};
            SetDocPos(p, c, pos);
            // An object character may stand for something that is no TShape; the cast then gives
            // null and the object is skipped.
            auto* shape = dynamic_cast<TShape*>(doc.GetShapeAt(pos));
            if (shape && !shape->IsHorizontalLine()) marks.push_back({pos, shape, false});
        }
    }
    // Merges the two passes into text order. At equal positions the sort is stable, so a floating
    // shape stays ahead of an inline picture.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const TGraphicMark& a, const TGraphicMark& b) { return Compare(a.pos, b.pos) < 0; });
    return marks;
}

// The graphic browsing starts from: the only selected floating shape, or an inline picture whose character is
// exactly the selection; -1 for none.
int CurrentGraphic(TDoc& doc, const std::vector<TGraphicMark>& marks) {
    // Several selected shapes count as none. The null pointer then matches no mark, because
    // StoryGraphics lists only existing shapes.
    const TShape* selectedShape = doc.SelectedShapes.Count() == 1 ? static_cast<TShape*>(doc.SelectedShapes[0]) : nullptr;
    TDocRangeRec selected{};
    const bool hasSelection = doc.HasSelection();
    if (hasSelection) doc.Selection->GetSpan(selected);
    for (size_t i = 0; i < marks.size(); ++i) {
        const TGraphicMark& mark = marks[i];
        if (mark.floating && mark.shape == selectedShape) return static_cast<int>(i);
        // An inline picture at character 7 is the current one only when the selection runs exactly
        // from 7 to 8 in its paragraph, which is the selection BrowseGraphic makes for it.
        if (!mark.floating && hasSelection && Compare(selected.StartPos, mark.pos) == 0 &&
            selected.EndPos.ParIndex == mark.pos.ParIndex && selected.EndPos.CharIndex == mark.pos.CharIndex + 1)
            return static_cast<int>(i);
    }
    return -1;
}

void ScrollShapeIntoView(TDoc& doc, const TShape& shape) {
    const TRect r = shape.GetPixelBounds();
    const tagRECT bounds{r.left, r.top, r.right, r.bottom};
    int32_t x = 0, y = 0;
    doc.CalcScrollToShow(bounds, smPlain, false, x, y);
    doc.ScrollTo(x, y);
}

void BrowseGraphic(TDoc& doc, bool next) {
    const TStory story = doc.GetStoryOfPar(doc.CaretPos.ParIndex);
    const std::vector<TGraphicMark> marks = StoryGraphics(doc, story);
    const int current = CurrentGraphic(doc, marks);
    const TGraphicMark* found = nullptr;
    // A recognised graphic gives its neighbour by index, so graphics anchored at the same position
    // are still visited one after the other. Comparing positions could not tell them apart.
    if (current >= 0) {
        const int index = current + (next ? 1 : -1);
        if (index >= 0 && index < static_cast<int>(marks.size())) found = &marks[static_cast<size_t>(index)];
    } else if (next) {
        // A picture right at the caret counts as next, since it is not selected yet. With marks at
        // characters 3 and 8 and the caret at 8, next finds 8 and previous finds 3.
        auto it = std::find_if(marks.begin(), marks.end(),
                               [&](const TGraphicMark& m) { return Compare(m.pos, doc.CaretPos) >= 0; });
        if (it != marks.end()) found = &*it;
    } else {
        // The reverse iterators make the first hit the nearest graphic before the caret rather
        // than the first of the story.
        auto it = std::find_if(marks.rbegin(), marks.rend(),
                               [&](const TGraphicMark& m) { return Compare(m.pos, doc.CaretPos) < 0; });
        if (it != marks.rend()) found = &*it;
    }
    if (!found) {
        // Nothing lies further on, so the view returns to the one selected shape, or to the caret
        // when there is none.
        if (doc.SelectedShapes.Count() == 1)
            ScrollShapeIntoView(doc, *static_cast<TShape*>(doc.SelectedShapes[0]));
        else
            EndReached(doc, false);
        return;
    }
    if (!found->floating) {
        SelectTo(doc, found->pos, found->pos.ParIndex, found->pos.CharIndex + 1);
        doc.ScrollCaretIntoView(next ? smContextBelow : smContextAbove);
        return;
    }
    // The shape is placed once its page is: the document is paginated before it is scrolled to.
    doc.PaginateToEnd();
    {
        // Both flags hold only inside this block: the caret moves to the anchor without dropping
        // the shape selection or scrolling to the anchor. The selection is then replaced by hand,
        // and the scrolling after the block goes to the shape itself, which may lie away from its
        // anchor.
        TStateFlagScope keep(doc, sfKeepSelectedShapes, true);
        TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
        doc.MoveCaretTo(found->pos.ParIndex, found->pos.CharIndex, 0, cpfClearSelection);
        doc.SelectedShapes.Clear();
        doc.SelectedShapes.Add(found->shape);
        doc.CheckActiveShape();
    }
    ScrollShapeIntoView(doc, *found->shape);
    RepaintDoc(doc);
}

}  // namespace

bool BrowseObjectBuilt(uint8_t object) {
    switch (object) {
        case boHeading: case boSection: case boTable: case boField: case boHyperlink: case boBookmark:
        case boFootnote: case boEndnote: case boRepetition: case boLongSentence: case boPage: case boGraphic:
            return true;
        // Find depends on an installed service. BrowseObject returns when this answers false,
        // which is why it calls browseFind without a check of its own.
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
    // Find is handed over before header editing is left and the fields are reindexed, so neither
    // step happens for it.
    if (object == boFind) {
        Answers<TBrowseFindServices>().browseFind(doc, next);
        return;
    }
    // The other objects are browsed from outside the header or footer, so the command is run
    // first. Without an installed executor the editing goes on, and BrowsePage then only scrolls.
    if (doc.EditedHeaderFooter && Answers<TProcedureServices>().executeCommand)
        Answers<TProcedureServices>().executeCommand(kCmdHeaderAndFooter);
    // Must come before the searches, which read the field list and the ranges of its fields.
    doc.ReindexFields();
    switch (object) {
        case boHeading: BrowseHeading(doc, next); break;
        case boSection: BrowseSection(doc, next); break;
        case boTable: BrowseTable(doc, next); break;
        case boPage: BrowsePage(doc, next); break;
        case boGraphic: BrowseGraphic(doc, next); break;
        // The overused-words window's searches with its options; browsing keeps them quiet when nothing is found.
        case boRepetition:
        case boLongSentence: {
            // An installed service takes the search over completely; the direct searches below,
            // with the values from the options, run only without one.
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
            // In the notes' own story the command steps from body to body. Anywhere else,
            // including the story of the other kind of note, it steps through the references in
            // the text.
            const TStory noteStory = object == boFootnote ? stFootnotes : stEndnotes;
            if (doc.GetStoryOfPar(doc.CaretPos.ParIndex) == noteStory)
                BrowseNoteBodies(doc, object == boEndnote, next);
            else
                BrowseMarks(doc, object, next);
            break;
        }
        // Fields, hyperlinks and bookmarks arrive here; BrowseObjectBuilt has already turned
        // unknown values away.
        default: BrowseMarks(doc, object, next); break;
    }
}
