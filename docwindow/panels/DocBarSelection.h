// The document bar's choices over the dispatcher's documents: Shift and Ctrl clicks building the selected
// documents, and a button dropped at another place reordering the documents.
#pragma once
#include <cstdint>
#include <vector>

class TDoc;

enum TDocBarClick : uint8_t { dbcPlain, dbcShift, dbcCtrl };

// Changes the selected documents for a click on a button with Shift or Ctrl (a plain click changes nothing);
// docs is the dispatcher's order. A selection of one document alone is no selection.
void SelectDocsByClick(std::vector<TDoc*>& selected, const std::vector<TDoc*>& docs, TDoc* active, TDoc* clicked,
                       TDocBarClick click);

// Moves the document at from before the one at to (to == count: after the last); false when that is its place.
bool ReorderDocs(std::vector<TDoc*>& docs, int32_t from, int32_t to);
