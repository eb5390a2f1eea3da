// The document bar as an OLE drop target: a drag that rests a second over another document's button activates
// that document (timer 13 of the bar), so the item can be dropped into its window; dropping onto the bar inserts
// nothing and explains this.
#pragma once
#include <cstdint>

class TDoc;
class TDocBar;
struct IDropTarget;

// The text of the explanation a drop onto a button gets.
extern const char* const kDocBarDropNotice;
// The timer of the bar that activates the hovered document.
constexpr uintptr_t kDocBarHoverTimer = 13;
constexpr uint32_t kDocBarHoverMs = 1000;

// What the drop target decides for a drag over the bar, without COM: the document whose button the drag hovers,
// whether the hover timer runs, and the effect offered.
class TDocBarDragHover {
public:
    // A drag entered: its allowed effects (DROPEFFECT bits) are kept.
    void Enter(uint32_t allowed) { allowed_ = allowed; }
    // The drag is over a button of under (nil: none) while active is the active document. The timer stops when
    // the hovered document changed, and starts again when that is another document than the active one.
    void Over(TDoc* under, TDoc* active);
    // The drag left the bar or was dropped: the timer stops; the hovered document is kept, so coming back over
    // the same button does not start the timer again.
    void Leave() { timerRunning_ = false; }
    // The timer fired: the document to activate (nil none); the timer stops.
    TDoc* Fire();
    // The effect for the keys (MK_ bits): none without the drag-and-drop option or a button under the pointer;
    // move when allowed and the keys are not Ctrl alone, else copy.
    uint32_t Effect(uint32_t keys, bool dragDropOn, bool overButton) const;

    bool TimerRunning() const { return timerRunning_; }
    TDoc* DragOverDoc() const { return dragOverDoc_; }

private:
    uint32_t allowed_ = 0;
    TDoc* dragOverDoc_ = nullptr;
    bool timerRunning_ = false;
};

// The COM object registered for the bar's window (reference counted; the bar holds one reference).
IDropTarget* NewDocBarDropTarget(TDocBar& bar);
