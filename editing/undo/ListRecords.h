// The record that adds a list definition to a document (a copy applied, a style's new list).
#pragma once

#include "editing/undo/UndoRecord.h"

class TAutoList;

// Symmetric: puts the list into the document's lists when it is not there, else takes it out; the record owns
// the list while it is out.
class TAddAutoListOperation : public TSubOperation {
public:
    TAddAutoListOperation(TDoc* doc, TAutoList* list) : TSubOperation(doc), List(list) {}
    ~TAddAutoListOperation() override;
    void Undo() override;

    TAutoList* List;
    bool Owned = true;  // the list is out of the document
};
