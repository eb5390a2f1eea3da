// A change of the document's style list: the new list installed, the paragraphs of changed or deleted styles
// re-styled inside an inner operation.
#pragma once
#include <cstdint>
#include <memory>

#include "editing/UndoRecord.h"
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
};

// What re-styling asks of the style commands. Fallback: the paragraphs' style index alone is set, as paragraph
// deltas; no formats are applied and the style is not updated from the selection.
struct TStyleListServices {
    // TDoc.ApplyStyle over the paragraphs first..last (recorded in the open operation).
    void (*applyStyle)(TDoc& doc, int32_t firstPar, int32_t lastPar, int32_t styleIndex, bool applyFormats,
                       int32_t oldStyleIndex, bool oldStyleChanged) = nullptr;
    // The style is redefined from the selection (edit-operation code 11).
    void (*updateStyleFromSelection)(TDoc& doc, int32_t styleIndex) = nullptr;
};
TStyleListServices SetStyleListServices(const TStyleListServices& services);  // returns the previous ones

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
