// The Styles pane: the active document's paragraph styles as a list of one-line samples painted in each style's
// own formatting, or as a tree of styles under their base styles, with the style the pane's commands act on
// highlighted. It keeps nothing of its own between documents: the highlighted style, the list's top row and the
// open tree nodes live in each document's pane record.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/FormatRec.h"
#include "framework/base/CustomControl.h"

class TCheckBox;
class TDoc;
class TLabel;
class TListBox;
class TRadioButton;
class TStyle;
class TTreeNodeEx;
class TTreeViewEx;

// Bits of the internal option flags: the pane shows the list (else the tree); rows show their descriptions as
// hints.
constexpr uint32_t kStylePanelListFlag = 0x10000;
constexpr uint32_t kStylePanelPopupFlag = 0x800;

class TStylePanel : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TStylePanel(TComponent* owner);
    ~TStylePanel() override;

    // The document shown (nil: none); the list and tree are rebuilt when the document or its styles changed.
    void Fill(TDoc* doc);
    TDoc* Doc() const { return doc_; }
    void Relayout(int32_t width, int32_t height);
    // The board's colours: the pane, its label, buttons and check box, the list and the tree.
    void ApplyColorScheme();
    // Stores the internal names of the open tree nodes in the document's record.
    void SaveExpandedStyles();

    // Rows of the list: indexes into the document's styles, in document order.
    int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
    // The row's text: the display name, with the hot key's text in brackets when the style has one.
    std::string RowText(int32_t row) const;
    // Where the row's sample starts, left of the row's edge + 10 by the part of the first character's position
    // (x) beyond 80 % of the row width.
    static int32_t SampleLeft(int32_t rowLeft, int32_t rowWidth, int32_t x);
    // The "Popup descriptions" text of a style: its description with its base and hot key; empty when the
    // option is off or there is no such style.
    std::string StyleHint(int32_t index) const;
    // The sample's size in half-points: the style's own, held to 4..14 points.
    static int32_t SampleSize(int32_t halfPoints);

    TLabel* StylesLbl = nullptr;
    TRadioButton* TreeBtn = nullptr;
    TRadioButton* ListBtn = nullptr;
    TListBox* LstBx = nullptr;
    TTreeViewEx* Tree = nullptr;
    TCheckBox* PopupChk = nullptr;
    // The highlighted style changed or was applied: the owner refreshes the style commands' states.
    std::function<void()> OnHighlightChange;
    // The main window's interface refresh: whether one is pending, and running it now. A list row's hint runs a
    // pending one first; a tree line shows no hint while one is pending. Unset: none ever is.
    std::function<bool()> RefreshPending;
    std::function<void()> RunPendingRefresh;

private:
    void Rebuild();
    void BuildTree();
    void AddChildren(TTreeNodeEx& parent, int32_t base, int depth);
    void DrawStyleItem(int32_t row, const TRect& rect, uint32_t state);
    void ViewChange(TObject* sender);
    void Highlight(int32_t index);
    void ApplyHighlighted();
    void DropOn(int32_t dragged, int32_t target);
    void ListHint(TMessage& message);

    TDoc* doc_ = nullptr;
    std::vector<int32_t> rows_;
    std::vector<const TStyle*> shownStyles_;  // the style objects the rows were built from
    int32_t width_ = 0, height_ = 0;
    bool ready_ = false;
};

// The formats a style's row is laid out in: its effective character format (list indents included) at 4..14
// points; of its paragraph format only the indents, tab stops, list and level, borders (without their
// distances) and shading.
void StyleSampleFormats(const TStyle& style, TCharFormatRec& chars, TParFormatRec& pars);

// The pane as a child of owner (the Control Board's host).
TStylePanel* CreateStylePanel(TComponent* owner);
