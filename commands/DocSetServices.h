// The services on the set of open documents that need no document window: the ten fast-navigation slots and the
// layout of the side-by-side view. The dispatcher keeps the documents; it answers through TDocSetServices.
#pragma once
#include <cstdint>

#include "document/DocPos.h"
#include "foundation/List.h"
#include "foundation/Seam.h"
#include "graphics/GraphicsTypes.h"

class TDoc;

struct TDocSetServices {
    // The document is still open. Fallback: the active document only.
    bool (*isOpen)(TDoc* doc) = nullptr;
    // Activates the document's window, ending in-place header or footer editing. Fallback: nothing.
    void (*activateDoc)(TDoc* doc) = nullptr;
};

// Ten slots, each a document and the hidden bookmarks that mark its places (not owned: the document owns them).
class TFastNavSlots {
public:
    static constexpr int kSlotCount = 10;

    // The slot emptied and taken by the document; the marks it is given are collected in the list returned.
    TList* SlotFor(TDoc& doc, int32_t slot);
    // Empties every slot while fast navigation is off, and a slot whose document has closed or one of whose
    // marks has left the document or lost its mark kind.
    void Prune();
    // False for an empty slot; otherwise its document becomes active with its marks selected.
    bool GoTo(int32_t slot);
    // The document goes from the slots and as the place to return to.
    void DocumentClosed(TDoc* doc);
    // The slot emptied (its marks stay in the document, unused).
    void Clear(int32_t slot);
    // The range of the slot's first mark; false for an empty slot or a mark that left its document.
    bool FirstMarkRange(int32_t slot, TDocRangeRec& range) const;

    TDoc* SlotDoc(int32_t slot) const;
    int MarkCount(int32_t slot) const;
    TDoc* ReturnDoc() const { return returnDoc_; }
    const TDocPosRec& ReturnCaret() const { return returnCaret_; }

private:
    struct TSlot {
        TDoc* doc = nullptr;
        TList marks;
    };
    void clear(TSlot& slot);
    TSlot slots_[kSlotCount];
    TDoc* returnDoc_ = nullptr;   // the document active before the first jump
    TDocPosRec returnCaret_{};
};
TFastNavSlots& FastNavSlots();

// The two windows of the side-by-side view in the main window's document area (each side 4 pixels smaller):
// stacked, the first on top at full width; otherwise side by side, the first on the left.
struct TSideBySideRects {
    TRect first, second;
};
TSideBySideRects SideBySideLayout(int32_t areaWidth, int32_t areaHeight, bool stacked);

// Installs the slot the fast-navigation marks are collected in.
void InstallDocSetServices();
