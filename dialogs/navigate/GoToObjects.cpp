/*
 * Counts one kind of object in a document, records the position each one starts at and finds the
 * one that goes with the caret. Pagination, the section index or the field index is brought up to
 * date first where the count depends on it, and each call builds a fresh TGoToObjects. An index in
 * current fits only the starts of the same result, so an edit can make it stale. GoToObjectStart
 * turns an index back into a position.
 */
#include "dialogs/navigate/GoToObjects.h"

#include <algorithm>
#include <memory>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/paragraphs/Line.h"
#include "foundation/List.h"
#include "layout/boxes/Box.h"
#include "layout/view/CollapsedOutline.h"
#include "layout/view/DocView.h"

namespace {

TDocPosRec StartOf(int32_t par) {
    TDocPosRec pos{};
    SetDocPos(par, 0, pos);
    return pos;
}

// The paragraph mark is one of the characters, so an empty paragraph has a count of 1 and is left
// out.
bool Counted(TDoc& doc, int32_t par) {
    return !IsParHidden(doc, par) && doc.GetPar(par)->GetCharCount() > 1;
}

TDocPosRec LineStart(const TLine& line) {
    TDocPosRec pos{};
    SetDocPos(line.Par ? line.Par->Index : 0, line.FirstChar, pos);
    return pos;
}

// The text lines of a page (main text, headers and footers, notes), top to bottom.
std::vector<TDocPosRec> PageLineStarts(TDoc& doc, int32_t page) {
    std::vector<TDocPosRec> starts;
    TPage* box = doc.GetPage(page);
    if (!box) return starts;
    // The list is owned here and freed on return; only positions are copied out of its lines.
    std::unique_ptr<TList> lines(box->CollectLines(kTextStories));
    if (!lines) return starts;
    for (int i = 0; i < lines->Count(); ++i) starts.push_back(LineStart(*static_cast<TLine*>((*lines)[i])));
    return starts;
}

int32_t CaretPageIndex(TDoc& doc) {
    // Must come first: with no paragraphs the clamp below would get an upper bound of -1, under
    // its lower bound, which is undefined.
    if (doc.GetParCount() == 0) return -1;
    TDocPosRec caret = doc.CaretPos;
    caret.ParIndex = std::clamp(caret.ParIndex, 0, doc.GetParCount() - 1);
    doc.LocatePosition(caret, 0);
    return doc.GetPage(caret.PageIndex) ? caret.PageIndex : -1;
}

}  // namespace

TGoToObjects GoToPages(TDoc& doc) {
    TGoToObjects objects;
    // Until pagination is complete the page count may still grow.
    doc.PaginateToEnd();
    objects.count = doc.GetPageCount();
    objects.current = std::max(CaretPageIndex(doc), 0);
    objects.starts.resize(static_cast<size_t>(objects.count));
    // From the last page back, so a page without text lines takes the next one's start.
    bool found = false;
    TDocPosRec next{};
    for (int32_t page = objects.count - 1; page >= 0; --page) {
        const std::vector<TDocPosRec> lines = PageLineStarts(doc, page);
        if (!lines.empty()) {
            next = lines.front();
            found = true;
        }
        // While no text has been met from the end, this is still the zero position that the second
        // pass replaces.
        objects.starts[static_cast<size_t>(page)] = next;
    }
    // Trailing pages without text go to the last text line there is.
    if (found) {
        // Example: of four pages only the first two have text. The first pass leaves pages 3 and 4
        // at the zero position; here both get the last text line of page 2.
        TDocPosRec last{};
        bool seen = false;
        for (int32_t page = 0; page < objects.count; ++page) {
            const std::vector<TDocPosRec> lines = PageLineStarts(doc, page);
            if (!lines.empty()) {
                last = lines.back();
                seen = true;
            } else if (seen && CompareDocPos(objects.starts[static_cast<size_t>(page)], last) < 0) {
                objects.starts[static_cast<size_t>(page)] = last;
            }
        }
    }
    return objects;
}

TGoToObjects GoToLines(TDoc& doc) {
    TGoToObjects objects;
    doc.PaginateToEnd();
    // A result of -1 matches no page, so the first line then becomes current below.
    const int32_t caretPage = CaretPageIndex(doc);
    for (int32_t page = 0; page < doc.GetPageCount(); ++page) {
        for (const TDocPosRec& start : PageLineStarts(doc, page)) {
            // The caret's line: the last line of the caret's page that starts at or before it.
            if (page == caretPage && start.ParIndex <= doc.CaretPos.ParIndex && CompareDocPos(start, doc.CaretPos) <= 0)
                objects.current = static_cast<int32_t>(objects.starts.size());
            objects.starts.push_back(start);
        }
    }
    if (objects.current < 0 && !objects.starts.empty()) objects.current = 0;
    objects.count = static_cast<int32_t>(objects.starts.size());
    return objects;
}

TGoToObjects GoToParagraphs(TDoc& doc) {
    TGoToObjects objects;
    TDocRangeRec editable{};
    doc.GetEditableTextRange(editable);
    const int32_t caretPar = GetVisiblePar(doc, doc.CaretPos.ParIndex);
    int32_t counted = 0;
    for (int32_t par = editable.StartPos.ParIndex; par <= editable.EndPos.ParIndex; ++par) {
        if (par == caretPar) objects.current = counted;
        // Taken before the last paragraph itself is counted. With text, empty, text and the caret
        // in the third, current is 1 and count 2, equal to the two starts; with text, text, empty
        // the count is 3 while only two starts exist so far.
        if (par == editable.EndPos.ParIndex) objects.count = counted + 1;
        if (!Counted(doc, par)) continue;
        objects.starts.push_back(StartOf(par));
        ++counted;
    }
    // The number box reaches one past the counted paragraphs when the last one is empty: that slot is the
    // last paragraph shown.
    for (int32_t par = editable.EndPos.ParIndex;
         par >= editable.StartPos.ParIndex && static_cast<int32_t>(objects.starts.size()) < objects.count; --par) {
        if (!IsParHidden(doc, par)) objects.starts.push_back(StartOf(par));
    }
    return objects;
}

TGoToObjects GoToSections(TDoc& doc) {
    TGoToObjects objects;
    // The sections' first paragraphs and the lookup below are read only after the index is
    // rebuilt.
    doc.RebuildSectionIndex();
    const TSection* caretSection = doc.GetSectionOfPar(doc.CaretPos.ParIndex);
    for (int i = 0; i < doc.Sections.Count(); ++i) {
        const auto* section = static_cast<const TSection*>(doc.Sections[i]);
        if (section == caretSection) objects.current = i;
        objects.starts.push_back(StartOf(section->FirstPar));
    }
    objects.count = static_cast<int32_t>(objects.starts.size());
    return objects;
}

TGoToObjects GoToTables(TDoc& doc) {
    TGoToObjects objects;
    TDocRangeRec editable{};
    doc.GetEditableTextRange(editable);
    objects.current = 0;
    for (int32_t par = editable.StartPos.ParIndex; par <= editable.EndPos.ParIndex; ++par) {
        if (!doc.GetTableRow(par)) continue;
        TDocRangeRec table{};
        doc.GetTableRange(par, table);
        if (table.StartPos.ParIndex <= doc.CaretPos.ParIndex)
            objects.current = static_cast<int32_t>(objects.starts.size());
        objects.starts.push_back(StartOf(table.StartPos.ParIndex));
        // Jumps to the table's last paragraph so that its other rows do not list it again; moving
        // only forward keeps the loop from running back.
        if (table.EndPos.ParIndex > par) par = table.EndPos.ParIndex;
    }
    objects.count = static_cast<int32_t>(objects.starts.size());
    return objects;
}

TGoToObjects GoToNotes(TDoc& doc, bool endnotes) {
    TGoToObjects objects;
    doc.ReindexFields();
    TList bodies;
    doc.ListStoryNotes(bodies, endnotes ? stEndnotes : stFootnotes);
    for (int i = 0; i < bodies.Count(); ++i) {
        TDocRangeRec text{};
        // A note without a range is left out, so current is taken from the size of starts and not
        // from i.
        if (!doc.GetFieldRange(static_cast<TField*>(bodies[i]), text)) continue;
        if (CompareDocPos(text.StartPos, doc.CaretPos) <= 0 && CompareDocPos(doc.CaretPos, text.EndPos) <= 0)
            objects.current = static_cast<int32_t>(objects.starts.size());
        objects.starts.push_back(text.StartPos);
    }
    objects.count = static_cast<int32_t>(objects.starts.size());
    return objects;
}

// An index of -1 gives the first object, and one past the end gives the last.
TDocPosRec GoToObjectStart(const TGoToObjects& objects, int32_t index) {
    if (objects.starts.empty()) return StartOf(0);
    if (index < 0) index = 0;
    if (index >= static_cast<int32_t>(objects.starts.size())) index = static_cast<int32_t>(objects.starts.size()) - 1;
    return objects.starts[static_cast<size_t>(index)];
}
