// TDocBar: one button per open document along an edge of the main window. A click activates the document, the
// active one shows pressed, a modified one has a red caption, a double click saves, Shift and Ctrl clicks select
// several documents, a button dropped elsewhere on the bar (or on the other bar of the pair in the toolbar band)
// reorders the documents and one dragged far away closes its document. Too many buttons for the bar get scroll
// buttons. A side bar turns its buttons unless plain stacked buttons are asked for; a top or bottom bar's outer
// edge drags its row count, a side bar's inner edge its width.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "docwindow/panels/DocBarDrop.h"
#include "docwindow/panels/DocBarIcons.h"
#include "docwindow/panels/DocBarLayout.h"
#include "foundation/Seam.h"
#include "framework/base/CustomControl.h"

class TDoc;
class TCommandBar;

// One open document as the bar shows it.
struct TDocBarEntry {
    TDoc* doc = nullptr;
    std::string caption;  // the file name without its folder
    std::string path;     // the full path (the hint)
    bool modified = false;
    // A toolbar picture (its command) shown instead of the file's icon: the Derodi Zori's; 0: the icon.
    int32_t picture = 0;
};

// What the bar asks of the document list above it; null entries: nothing happens.
struct TDocBarServices {
    // The open documents in the dispatcher's order and the active one.
    void (*listDocs)(std::vector<TDocBarEntry>& entries, TDoc*& active) = nullptr;
    void (*activateDoc)(TDoc* doc) = nullptr;
    // The same with the event sounds muted (a drag that rested over its button).
    void (*activateDocQuietly)(TDoc* doc) = nullptr;
    // The dispatcher's selected documents, read and replaced.
    std::vector<TDoc*> (*selectedDocs)() = nullptr;
    void (*setSelectedDocs)(const std::vector<TDoc*>& docs) = nullptr;
    // Moves the document at from before the one at to in the dispatcher's list.
    void (*moveDoc)(int32_t from, int32_t to) = nullptr;
    // The bar's pop-up menu ("DOCBAR") at a screen point.
    void (*showMenu)(int32_t x, int32_t y) = nullptr;
};

// The registered message the bar answers with the centre of button wParam (lParam 1: of its Close mark; 3: a
// point 4 pixels inside its far end, right or bottom; 4: inside its near end, left or top), as MAKELONG(x, y) in
// client coordinates, or -1 when that button does not show. The scenario harness finds the buttons by it.
constexpr const char* kDocBarButtonCentreMessage = "VelmoranDocBarButtonCentre";

class TDocBar : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDocBar(TComponent* owner);
    ~TDocBar() override;

    void Dispatch(TMessage& message) override;
    void CreateWindowHandle(const TWindowParams& params) override;
    void DestroyWindowHandle() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    // Inside the toolbar band: the bar fills the command bar slot less 3 pixels on every side, in rows lines;
    // the documents that do not fit go to a second bar in the slot's pop-up, which ends in "More..." when even
    // that is full. Rebuilds.
    void Embed(TCommandBar* slot, int32_t rows);
    // Along an edge of host again, by align; the pop-up bar is emptied. Rebuilds.
    void Dock(TWinControl& host, TAlign align);
    bool Embedded() const { return slot_ != nullptr; }
    TCommandBar* Slot() const { return slot_; }
    // Of the bar in the band: the bar in its slot's pop-up (nil until documents first overflowed); of that bar:
    // the one in the band.
    TDocBar* PartnerBar() const { return partner_; }
    bool IsOverflowBar() const { return isOverflow_; }
    // The pop-up bar shows "More..." (command 90100 lists every document).
    bool MoreShown() const { return arrangement_.more.shown; }
    // The slot's size changed: the bar follows it (and rebuilds, for the documents that fit change with it).
    void FitToSlot();

    // The buttons from the document list, then arranged.
    void Rebuild();
    // The active document's button pressed and scrolled into view.
    void Arrange(bool ensureVisible = true);
    // Repaints when a caption's colour (modified), a picture or the active document changed since the last look.
    void RefreshStates();
    void ScrollBy(int direction);

    const std::vector<TDocBarEntry>& Entries() const { return entries_; }
    const TDocBarArrangement& Arrangement() const { return arrangement_; }
    int32_t SelectedIndex() const { return selected_; }
    // The button under a client point, -1 none.
    int32_t ButtonAt(int32_t x, int32_t y) const;
    // A button's shown caption at its width.
    std::string ShownCaption(int32_t i);
    bool Vertical() const;
    // A side bar whose buttons are turned, their captions reading downwards (plain stacked buttons not asked for).
    bool IsTurned() const;
    // The shell's icon of button i's file; nil: the bar draws a page mark instead, or the button has a picture.
    HICON__* ButtonIcon(int32_t i);
    const TDocBarIcons& Icons() const { return icons_; }
    // The pointer is on the strip along a top or bottom bar's outer edge, where a drag sets the rows.
    bool InRowStrip(int32_t x, int32_t y) const;
    bool RowDragging() const { return rowDrag_; }
    // While a reordering drag points at a place of this bar: where its mark stands (index -1: no mark).
    const TDocBarDropPlace& DropMark() const { return dropMark_; }
    const TDocBarMetrics& Metrics() const { return m_; }

    // The drop target's events, screen coordinates; each answers the DROPEFFECT offered.
    uint32_t DragEnterAt(uint32_t keys, int32_t x, int32_t y, uint32_t allowed);
    uint32_t DragOverAt(uint32_t keys, int32_t x, int32_t y);
    void DragLeft();
    void Dropped();
    const TDocBarDragHover& DragHover() const { return hover_; }
    // The drop target is registered for the bar's window (OLE runs on the thread).
    bool AcceptsDrops() const { return registered_; }
    // The hovered button's frame goes when the pointer has left it (the idle step).
    void CheckHover();
    int32_t HoverIndex() const { return hover_index_; }
    // The small Close mark of the hovered button (2 pixels inside its top-right corner); empty when no button is
    // hovered or a button is pressed. A click on it closes that button's document.
    TRect CloseMarkRect() const;
    // Where button i's Close mark stands when the button is hovered; empty when it does not show.
    TRect CloseMarkRectOf(int32_t i) const;

protected:
    void Paint() override;

private:
    void Click(int32_t i, TShiftState shift);
    void SyncHoverTimer();
    void CloseHovered();
    void HintShow(TMessage& m);
    // Where a reordering drag at a client point of this bar would put its button: a place of this bar or of the
    // other bar of the pair, or none; farAway is set when the point is more than 10 pixels outside both.
    struct TDropTarget {
        TDocBar* bar = nullptr;
        TDocBarDropPlace place;
        bool farAway = false;
    };
    TDropTarget FindDropTarget(int32_t x, int32_t y);
    // The drag's feedback: the mark on the bar it points at, and the cursor.
    void ShowDropFeedback(int32_t x, int32_t y);
    void SetDropMark(const TDocBarDropPlace* place);
    void EndDrags();
    void RowDragTo(int32_t x, int32_t y);
    void SetUpEdgeSizing();
    void PaintButton(TCanvas& c, size_t i, const TDocBarPlace& p, bool picked);
    // Icons not asked for yet are fetched after the paint, which shows page marks meanwhile.
    void AskIconsLater();
    void DrawFace(TCanvas& c, size_t i, const TRect& r, bool picked);
    void DrawFaceContent(TCanvas& c, size_t i, int32_t width, int32_t height, int32_t buttonHeight);
    // The length along which button i's caption is fitted.
    int32_t FaceLength(const TDocBarPlace& p) const;
    void RebuildEmbedded();
    // The bar in the band (this one, or the partner of a pop-up bar): it holds every document.
    TDocBar& Leader() { return isOverflow_ && partner_ ? *partner_ : *this; }
    // The dispatcher's index of this bar's first button.
    int32_t FirstIndex() const { return firstIndex_; }

    TDocBarMetrics m_;
    std::vector<TDocBarEntry> entries_;
    TDocBarArrangement arrangement_;
    int32_t selected_ = -1;
    int32_t firstShown_ = 0;
    int32_t pressed_ = -1;
    int32_t pressX_ = 0, pressY_ = 0;
    bool reordering_ = false;
    TDocBarDragHover hover_;
    IDropTarget* dropTarget_ = nullptr;  // one reference held while registered
    bool registered_ = false;
    bool timerSet_ = false;
    int32_t hover_index_ = -1;
    bool closePressed_ = false;  // the press began on the Close mark
    bool morePressed_ = false;   // the press began on "More..."
    TCommandBar* slot_ = nullptr;   // the band's slot holding the bar, nil while docked
    int32_t slotRows_ = 1;
    TDocBar* partner_ = nullptr;
    bool isOverflow_ = false;
    int32_t firstIndex_ = 0;
    int32_t embeddedPerLine_ = 1;
    bool topFlush_ = false;      // a pop-up bar under a band at the top: its first line joins the slot
    bool moreWanted_ = false;
    std::vector<TDocBarEntry> all_;  // the bar in the band: every document, for the refresh's comparison
    TDocBarIcons icons_;
    bool iconsAsked_ = false;  // the shell is asked for the missing icons once the paint is over
    bool rowDrag_ = false;
    int32_t rowDragAnchor_ = 0;     // screen y of the long edge that stays put
    int32_t rowDragStartRows_ = 1;  // given back when the drag is cancelled
    TDocBarDropPlace dropMark_;
};

// The bar of the main window (nil before it is made).
TDocBar* DocBar();
void SetDocBar(TDocBar* bar);
