// TSelPanel: the Selection pane of the Control Board. A header says how many pieces the active document's
// selection (or its locked selection) has; the pieces follow as numbered rows. A double click moves the caret to
// a piece.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/SelPanelText.h"
#include "framework/base/CustomControl.h"

struct TDocRangeRec;

// A registered message the pane answers with the client centre of row wParam as MAKELONG(x, y), -1 when that
// row does not show: the scenario driver points at the rows by it.
constexpr const char* kSelPanelRowPointMessage = "VelmoranSelPanelRowPoint";

class TSelPanel : public TCustomControl, public TBoardPane {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TSelPanel(TComponent* owner);
    ~TSelPanel() override;

    TWinControl& Control() override { return *this; }
    void Refresh(TDoc* doc) override;
    void ForgetDoc(const TDoc& doc) override;

    void Dispatch(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

    const TSelPanelContent& Content() const { return content_; }
    // The row under a client y, -1 none.
    int32_t RowAt(int32_t y) const;
    // Moves the caret to the start of row i's piece.
    void GoToPiece(int32_t i);
    // The chosen rows, in order.
    std::vector<int32_t> SelectedRows() const;
    // The first row shown; the wheel scrolls the rows three at a time.
    int32_t TopRow() const { return top_; }
    void ScrollRows(int32_t rows);
    // The row whose piece the pointer previews in the document, -1 none.
    int32_t PreviewedRow() const { return hovering_ ? hoverRow_ : -1; }
    bool Hosted = true;

protected:
    void Paint() override;

private:
    int32_t ItemHeight();
    int32_t ListTop() const;
    int32_t RowsShown();
    bool PieceOf(int32_t row, TDocRangeRec& piece) const;
    void HoverAt(int32_t x, int32_t y);
    void EndHover();

    TDoc* doc_ = nullptr;
    TSelPanelContent content_;
    std::vector<bool> selected_;
    int32_t top_ = 0;
    int32_t hoverRow_ = -1;
    bool hovering_ = false;
};

TBoardPane* MakeSelPanelPane(int tab, TComponent* owner);
