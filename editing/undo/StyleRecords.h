// A change of the document's style list: the new list installed, the paragraphs of changed or deleted styles
// re-styled inside an inner operation.
#pragma once
#include <cstdint>
#include <memory>

#include "editing/undo/UndoRecord.h"
#include "foundation/List.h"

class TOperation;
class TStyleList;

// Filled by the style dialogs.
class TFormatStyleListInfo : public TObject {
public:
    TFormatStyleListInfo() = default;
    // Frees the style list while it still holds one, and the list definitions.
    ~TFormatStyleListInfo() override;

    TStyleList* NewStyles = nullptr;  // owned until installed; afterwards the old list
    TList DeletedStyles;              // int32 indexes in the old list
    TList ChangedStyles;              // int32 indexes in the old list
    int32_t StyleToApply = -1;
    uint8_t UpdateFromSelection = 0;
    uint8_t KeepDirectFormatting = 0;
    TList* NewListDefs = nullptr;  // of TAutoList, owned with them; one per list of the document, or nil
    // Of TAutoList: definitions the changed styles use that the document lacks; owned until the change adds
    // them to the document (in its undo step), or nil.
    TList* AddedLists = nullptr;
};

// Redo is not symmetric: the first time it re-styles, later times it redoes the inner operation.
class TFormatStyleListOperation : public TSubOperation {
public:
    TFormatStyleListOperation(TDoc* doc, TFormatStyleListInfo* info);
    ~TFormatStyleListOperation() override;
    void Undo() override;
    void Redo() override;

    std::unique_ptr<TOperation> Inner;
    uint8_t Done = 0;
    std::unique_ptr<TFormatStyleListInfo> Info;

private:
    void ExchangeStyleLists();
    void Restyle();
};
