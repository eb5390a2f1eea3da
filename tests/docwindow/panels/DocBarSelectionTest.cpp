// The document bar's Shift and Ctrl selection of documents and its reordering of them.
#include <gtest/gtest.h>

#include <vector>

#include "docwindow/panels/DocBarSelection.h"

namespace docbarselectiontest {

namespace {

// Stand-ins for open documents: only their addresses are compared.
char gDocs[5];
// The index must stay within 0 to 4, the bounds of gDocs; each one yields a distinct address, so
// equal pointers mean the same document.
TDoc* D(int i) { return reinterpret_cast<TDoc*>(&gDocs[i]); }

std::vector<TDoc*> Docs() { return {D(0), D(1), D(2), D(3), D(4)}; }

// Order counts in the results. A Shift run is added in bar order whichever way it was clicked,
// behind what was already chosen: {4, 0} with 1 active and 2 clicked gives {4, 0, 1, 2}. A
// selection never ends as a single document: toggling 3 off {0, 3} would leave {0}, so it becomes
// empty.
TEST(DocBarSelection, ShiftTakesTheRunFromTheActiveDocumentAndCtrlToggles) {
    const struct {
        const char* name;
        std::vector<TDoc*> before;
        int active, clicked;
        TDocBarClick click;
        std::vector<TDoc*> after;
    } cases[] = {
        {"shift forwards", {}, 1, 3, dbcShift, {D(1), D(2), D(3)}},
        {"shift backwards", {}, 3, 0, dbcShift, {D(0), D(1), D(2), D(3)}},
        {"shift adds to what is chosen", {D(4), D(0)}, 1, 2, dbcShift, {D(4), D(0), D(1), D(2)}},
        {"shift on the active one alone selects nothing", {}, 2, 2, dbcShift, {}},
        {"ctrl takes the active one first", {}, 0, 3, dbcCtrl, {D(0), D(3)}},
        {"ctrl toggles off", {D(0), D(3), D(4)}, 0, 3, dbcCtrl, {D(0), D(4)}},
        {"ctrl leaving one empties", {D(0), D(3)}, 0, 3, dbcCtrl, {}},
        {"ctrl on the active one alone", {}, 2, 2, dbcCtrl, {}},
        {"a plain click changes nothing", {D(0), D(3)}, 0, 1, dbcPlain, {D(0), D(3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TDoc*> selected = c.before;
        SelectDocsByClick(selected, Docs(), D(c.active), D(c.clicked), c.click);
        EXPECT_EQ(selected, c.after);
    }
}

// The target is a gap counted before the button is taken out: 0 to 3 lands ahead of document 3, at
// index 2. Gaps 2 and 3 both border button 2, so neither moves it.
TEST(DocBarSelection, ADroppedButtonMovesItsDocumentUnlessDroppedOnItsOwnPlace) {
    const struct {
        int from, to;
        bool moved;
        std::vector<TDoc*> after;
    } cases[] = {
        {0, 3, true, {D(1), D(2), D(0), D(3), D(4)}},
        {4, 1, true, {D(0), D(4), D(1), D(2), D(3)}},
        {1, 5, true, {D(0), D(2), D(3), D(4), D(1)}},
        {2, 2, false, Docs()},
        {2, 3, false, Docs()},
        {5, 0, false, Docs()},
        {0, 6, false, Docs()},
    };
    for (const auto& c : cases) {
        std::vector<TDoc*> docs = Docs();
        EXPECT_EQ(ReorderDocs(docs, c.from, c.to), c.moved) << c.from << "->" << c.to;
        // Checked for refused moves too: an index out of range must leave the list untouched.
        EXPECT_EQ(docs, c.after) << c.from << "->" << c.to;
    }
}

}  // namespace

}  // namespace docbarselectiontest
