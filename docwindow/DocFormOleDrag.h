// OLE drag and drop of the document window: the window and its inactive split pane as drop targets, and the
// selection dragged out of its window to another window or program.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TDoc;
class TDocForm;
class TOperation;
struct IDataObject;
struct IDropTarget;

// What the document dispatcher does with dropped files.
enum TDroppedFilesMode : int {
    dfmOpen = 0,            // each opens in a window of its own
    dfmInsertContents = 1,  // each file's contents go in at the caret
    dfmInsertLinks = 2,     // a hyperlink to each file goes in at the caret
};

// What a drop asks of the command system above the window. Null entries take the fallback named beside them.
struct TDocDropServices {
    // The document is brought to the front with the sounds muted. Fallback: nothing.
    void (*activateDoc)(TDoc& doc) = nullptr;
    // Paste runs with the dragged data as its source, sounds muted. Fallback: nothing is pasted.
    void (*pasteDrop)() = nullptr;
    // Dropped files no paste takes: their contents or links to them (TDroppedFilesMode) go in at the caret.
    // Fallback: nothing.
    void (*insertDroppedFiles)(void* hdrop, int mode) = nullptr;
    // After a move to another window: the source's selection is deleted as one step that the drop's own step
    // (nil when the drop made none) undoes with it. Fallback: the source keeps its selection.
    void (*deleteMovedSource)(TDoc& source, TOperation* drop) = nullptr;
};

// The effect a drag is told: a copy when Ctrl alone is held or the source allows no move, else a move.
uint32_t DropEffectFor(uint32_t keys, uint32_t allowed);

// The drop targets, each with one reference for the caller (registered and locked by the window).
IDropTarget* NewDocFormDropTarget(TDocForm& form);
IDropTarget* NewInactivePaneDropTarget(TDocForm& form);
// Registers the target on the window handle; false (and the target released) when OLE refused it.
bool RegisterDropTarget(void* window, IDropTarget*& target);
void RevokeDropTarget(void* window, IDropTarget*& target);

// The selection dragged out of its window: DoDragDrop with the selection's formats; a move deletes the
// source's selection afterwards. True when the drag ran.
bool RunSelectionOleDrag(TDocForm& form);

// The running outgoing drag's document (nil when none runs), read by the drop targets of every window.
TDoc* OleDragSourceDoc();

// The outgoing drag's state for its length: the formats offered for the document's selection (RTF, then text,
// or pictures for a single shape) and the document as the drag's source; cleared on every way out.
class TOutgoingDragScope {
public:
    explicit TOutgoingDragScope(TDoc& source);
    ~TOutgoingDragScope();
    TOutgoingDragScope(const TOutgoingDragScope&) = delete;
    TOutgoingDragScope& operator=(const TOutgoingDragScope&) = delete;
    // The step a drop into a window of ours made meanwhile; nil when none.
    TOperation* DropOperation() const;
};

// The data object of the running drag: the source's selection rendered on demand (one reference for the caller).
IDataObject* NewSelectionDataObject(TDoc& doc);
