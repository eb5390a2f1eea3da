// The Styles pane. Each row is a sample of the style's name laid out and painted as a paragraph of that style
// would be in a document (PaletteSample.h).
#include "dialogs/panes/StylePanel.h"

#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "dialogs/format/FormatPalette.h"
#include "dialogs/format/PaletteSample.h"
#include "dialogs/format/UndefinedValues.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/StylePanelActions.h"
#include "dialogs/styles/EditStyleListForm.h"
#include "dialogs/styles/StyleRebase.h"
#include "dialogs/styles/StyleTreeDrag.h"
#include "document/Doc.h"
#include "document/colors/ColorScheme.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/BorderSet.h"
#include "document/formatting/FormatOps.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/FormatRec.h"
#include "foundation/ParPropIndex.h"
#include "foundation/Seam.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/application/Hints.h"
#include "framework/controls/ListBox.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/TreeViewEx.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"

namespace stylepanel {

// The choice of list or tree is one bit in the shared options rather than in a document's record,
// so it holds for whichever document the pane shows. It is read afresh at each call, which lets
// Relayout act on what ViewChange has just written.
bool ShowsList() {
    return (Options().internal.flags & kStylePanelListFlag) != 0;
}

}  // namespace stylepanel

const TClassInfo& TStylePanel::StaticClass() {
    static const TClassInfo info("TStylePanel", &TCustomControl::StaticClass(), ClassCreator<TStylePanel>());
    return info;
}

// The handlers are wired here, but ready_ is still false, so those that test it do nothing until
// the first Rebuild raises it. That happens when Fill first gets a document.
TStylePanel::TStylePanel(TComponent* owner) : TCustomControl(owner) {
    StylesLbl = new TLabel(this);
    StylesLbl->SetCaption("Styles:");
    StylesLbl->Font().SetStyle(fsBold);
    StylesLbl->SetParent(this);
    TreeBtn = new TColorRadioButton(this);
    TreeBtn->SetCaption("tree");
    TreeBtn->SetParent(this);
    ListBtn = new TColorRadioButton(this);
    ListBtn->SetCaption("list");
    ListBtn->SetParent(this);
    TreeBtn->OnClick = [this](TObject* s) { ViewChange(s); };
    ListBtn->OnClick = [this](TObject* s) { ViewChange(s); };
    LstBx = new TListBox(this);
    LstBx->SetStyle(lbOwnerDrawFixed);
    LstBx->SetIntegralHeight(true);
    LstBx->SetItemHeight(ScaleForLargeFont(34));
    LstBx->SetParent(this);
    LstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        DrawStyleItem(index, rect, state);
    };
    LstBx->OnClick = [this](TObject*) {
        if (!ready_) return;
        // The list reports a row, while the rest of the pane works with style indexes, so rows_
        // translates. The range test also covers -1, when no row is selected.
        const int32_t row = LstBx->GetItemIndex();
        if (row >= 0 && row < RowCount()) Highlight(rows_[static_cast<size_t>(row)]);
    };
    LstBx->OnDblClick = [this](TObject*) { ApplyHighlighted(); };
    Tree = new TTreeViewEx(this);
    Tree->SetParent(this);
    Tree->OnSelect = [this](TObject*, TPoint32) {
        // AddChildren uses the style index as the node key, so the selected key can go to
        // Highlight without translation.
        if (ready_) Highlight(Tree->SelectedKey);
    };
    Tree->OnToggle = [this](TObject*) {
        if (ready_) SaveExpandedStyles();
    };
    Tree->OnDblClick = [this](TObject*) { ApplyHighlighted(); };
    LstBx->HintHandler = [this](TMessage& m) { ListHint(m); };
    Tree->Box->OnGetLinkHint = [this](THintInfo& hint, int32_t linkId, int32_t) {
        if (RefreshPending && RefreshPending()) return;  // the tree may be about to change under the pointer
        hint.HintStr = Utf8ToWide(StyleHint(linkId));
        // The hint may be half as wide again as the pane: a pane of 200 pixels gives 300.
        hint.HintMaxWidth = Width() * 3 / 2;
    };
    // The first callback reads doc_ when it is called, not now, so a drag works with the styles of
    // the document shown at that moment and gets null when there is none.
    EnableStyleTreeDrag(
        *Tree, [this]() -> const TStyleList* { return doc_ ? &doc_->GetStyles() : nullptr; },
        [this](int32_t dragged, int32_t target) { DropOn(dragged, target); });
    PopupChk = new TColorCheckBox(this);
    PopupChk->SetCaption("Popup descriptions");
    PopupChk->SetParent(this);
    PopupChk->OnClick = [this](TObject*) {
        if (!ready_) return;
        // Nothing needs repainting after the switch, because StyleHint tests this bit each time a
        // hint is asked for.
        if (PopupChk->Checked())
            Options().internal.flags |= kStylePanelPopupFlag;
        else
            Options().internal.flags &= ~kStylePanelPopupFlag;
    };
}

TStylePanel::~TStylePanel() = default;

// The pane and its controls take the bars' colour and the look's text colour; the tree's lines are coded with
// the look's colours, so they are built again.
void TStylePanel::ApplyColorScheme() {
    const TToolbarLook look = CurrentToolbarLook();
    SetColor(look.barColor);
    for (TControl* control : std::initializer_list<TControl*>{StylesLbl, TreeBtn, ListBtn, PopupChk}) {
        control->SetColor(look.barColor);
        control->Font().SetColor(look.text);
    }
    LstBx->SetColor(look.barColor);
    Tree->SetColor(look.barColor);
    Tree->Box->ApplyColorScheme();
    // A hidden tree can be passed over, since Relayout builds it again when it brings it into
    // view.
    if (Tree->Visible()) Tree->UpdateView();
    Invalidate();
}

int32_t TStylePanel::SampleLeft(int32_t rowLeft, int32_t rowWidth, int32_t x) {
    // With a row 200 wide the limit is 160. An x of 150 leaves the start at rowLeft + 10, while an
    // x of 190 moves it left by 30 to rowLeft - 20, so that start plus x comes to 170 and is still
    // inside the row.
    return rowLeft + 10 - std::max(0, x - rowWidth * 8 / 10);
}

int32_t TStylePanel::SampleSize(int32_t halfPoints) {
    // The unit is half-points, so 8..28 means 4..14 points: a 36-point heading (72) is shown at
    // 28, and an 11-point style (22) keeps its size.
    return std::clamp(halfPoints, 8, 28);
}

std::string TStylePanel::RowText(int32_t row) const {
    if (!doc_ || row < 0 || row >= RowCount()) return {};
    const TStyle* style = doc_->GetStyles().StyleAt(rows_[static_cast<size_t>(row)]);
    if (!style) return {};
    const auto keyText = Answers<TStyleServices>().hotKeyText;
    // A HotKey of 0 means no key. The service that words the key may be unset, so it is tested
    // before the call, and without it the row shows the plain display name.
    const std::string key = style->HotKey != 0 && keyText ? keyText(style->HotKey) : std::string();
    return key.empty() ? style->DisplayName : style->DisplayName + " (" + key + ")";
}

// Change is detected by comparing the style object pointers in order, so an added, removed or
// moved style causes a rebuild. A change inside a style that keeps its object only repaints the
// list, where DrawStyleItem reads the name and formats anew.
void TStylePanel::Fill(TDoc* doc) {
    bool changed = doc != doc_;
    doc_ = doc;
    std::vector<const TStyle*> styles;
    if (doc_) {
        TStyleList& list = doc_->GetStyles();
        for (int32_t i = 0; i < list.Count(); ++i) styles.push_back(list.GetStyle(i));
    }
    changed = changed || styles != shownStyles_;
    // This must be stored before Rebuild runs, because Rebuild makes its rows from shownStyles_.
    shownStyles_ = std::move(styles);
    if (changed) Rebuild();
    // A highlight that no longer names a style (renamed, deleted) is dropped from the list's selection.
    if (doc_ && stylepanel::ShowsList()) {
        const int32_t index = HighlightedStyleIndex(*doc_);
        const auto row = std::find(rows_.begin(), rows_.end(), index);
        TReadyGuard quiet(ready_);
        LstBx->SetItemIndex(row == rows_.end() ? -1 : static_cast<int32_t>(row - rows_.begin()));
    }
    LstBx->Invalidate();
}

void TStylePanel::Rebuild() {
    // Setting the selection and the check marks below could call the pane's own handlers, which
    // would take it for a user's click and write to the options or the highlight. With ready_ down
    // they return at once; it goes up again as the last step.
    ready_ = false;
    rows_.clear();
    for (int32_t i = 0; i < static_cast<int32_t>(shownStyles_.size()); ++i) rows_.push_back(i);
    TStrings& items = LstBx->Items();
    {
        TUpdateScope update(items);
        items.Clear();
        for (int32_t row = 0; row < RowCount(); ++row) items.Add(RowText(row));
    }
    if (doc_) {
        TPaneMemory& memory = PaneMemoryOf(*doc_);
        const int32_t highlighted = HighlightedStyleIndex(*doc_);
        const auto row = std::find(rows_.begin(), rows_.end(), highlighted);
        LstBx->SetItemIndex(row == rows_.end() ? -1 : static_cast<int32_t>(row - rows_.begin()));
        // The remembered top row may exceed a list that has become shorter: 40 with 12 styles
        // becomes 11. The inner max keeps the upper bound at 0 for an empty list, as clamp needs
        // bounds in order.
        LstBx->SetTopIndex(std::clamp(memory.styleListTop, 0, std::max(RowCount() - 1, 0)));
    }
    BuildTree();
    TreeBtn->SetChecked(!stylepanel::ShowsList());
    ListBtn->SetChecked(stylepanel::ShowsList());
    PopupChk->SetChecked((Options().internal.flags & kStylePanelPopupFlag) != 0);
    ready_ = true;
}

// Children in the order the user reads their names.
void TStylePanel::AddChildren(TTreeNodeEx& parent, int32_t base, int depth) {
    // A negative base asks for the top level, and otherwise the children of that style are
    // collected. Each node found then calls this method for its own children, so the tree is
    // filled depth first.
    if (!doc_) return;
    const TStyleList& styles = doc_->GetStyles();
    const std::vector<std::string>& expanded = PaneMemoryOf(*doc_).expandedStyles;
    std::vector<std::pair<std::string, int32_t>> found;
    for (int32_t i = 0; i < styles.Count(); ++i) {
        const int32_t own = styles.GetStyle(i)->Base;
        // A style counts as top level when its base is negative, outside the list or the style
        // itself. With 5 styles, one whose base is 7 is therefore still shown, at the top.
        const bool root = own < 0 || own >= styles.Count() || own == i;
        // The condition reads as base < 0 ? root : (own == base && !root). The !root part keeps a
        // style based on itself from becoming its own child.
        if (base < 0 ? root : own == base && !root) found.emplace_back(styles.GetStyle(i)->DisplayName, i);
    }
    // The sort is stable, so names that compare equal stay in document order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return CompareTextLoc(a.first, b.first) < 0; });
    for (const auto& [name, index] : found) {
        auto* node = new TTreeNodeEx;
        node->NodeKey = index;
        node->NodeText = name;
        const std::string& internal = styles.GetStyle(index)->Name;
        // Open nodes are remembered by internal name, as SaveExpandedStyles stores them, so they
        // are found again after indexes shift. A style not in that list, such as a new one, starts
        // closed.
        node->Collapsed = std::find(expanded.begin(), expanded.end(), internal) == expanded.end() ? 1 : 0;
        parent.AddChild(node);
        // A depth past the list's size means a loop of bases: it ends there.
        if (depth < styles.Count()) AddChildren(*node, index, depth + 1);
    }
}

void TStylePanel::BuildTree() {
    // The nodes were allocated with new in AddChildren, so they are deleted here before Clear
    // drops the pointers to them.
    for (int i = 0; i < Tree->Root.Count(); ++i) delete Tree->Root.Child(i);
    Tree->Root.Clear();
    if (doc_) {
        TPaneMemory& memory = PaneMemoryOf(*doc_);
        // The tree is given the addresses of fields in this document's pane record, so its scroll
        // position belongs to the document. The other branch sets them to null so that the tree
        // does not hold on to the record of a document no longer shown.
        Tree->TopLineRef = &memory.styleTreeTop;
        Tree->HorzOffsetRef = &memory.styleTreeLeft;
        AddChildren(Tree->Root, -1, 0);
        Tree->SelectedKey = HighlightedStyleIndex(*doc_);
    } else {
        Tree->TopLineRef = nullptr;
        Tree->HorzOffsetRef = nullptr;
        Tree->SelectedKey = -1;
    }
    // Until Relayout has given the tree a width there is nothing to fit the lines to; Relayout
    // calls BuildTree again once it has.
    if (Tree->Width() > 0) Tree->UpdateView();
    Tree->Invalidate();
}

void TStylePanel::SaveExpandedStyles() {
    if (doc_) PaneMemoryOf(*doc_).expandedStyles = ExpandedStyleNames(Tree->Root, doc_->GetStyles());
}

void TStylePanel::Relayout(int32_t width, int32_t height) {
    // The size is kept even when it is too small to lay out, because ViewChange passes it back
    // here to arrange the other view.
    width_ = width;
    height_ = height;
    if (width <= 0 || height <= 0) return;
    const int32_t m = ScaleForLargeFont(2);
    const int32_t h = StdControlHeight();
    StylesLbl->SetBounds(m, 0, std::max(width - ScaleForLargeFont(90) - m, 10), h);
    TreeBtn->SetBounds(width - ScaleForLargeFont(85), 0, ScaleForLargeFont(40), h);
    ListBtn->SetBounds(width - ScaleForLargeFont(40), 0, ScaleForLargeFont(35), h);
    const int32_t top = m + h;
    // With a margin of 2, a control height of 20 and a pane height of 300, top is 22 and bottom is
    // 276. The list gets 254, and the check box below starts at 278 and ends at 298, one margin
    // above the edge.
    const int32_t bottom = height - m - h - m;
    LstBx->SetBounds(m, top, std::max(width - 2 * m, 10), std::max(bottom - top, 10));
    const bool list = stylepanel::ShowsList();
    LstBx->SetVisible(list);
    Tree->SetVisible(!list);
    if (!list) {
        // The tree copies the list's place, which is why the list is given its bounds even when it
        // is hidden.
        Tree->SetBounds(LstBx->Left(), LstBx->Top(), LstBx->Width(), LstBx->Height());
        Tree->MaxHeight = LstBx->Height();
        BuildTree();
    }
    // The position comes from the list's height as read back, not from bottom, since a list with
    // integral height may settle on fewer pixels than it was given.
    PopupChk->SetBounds(m, LstBx->Top() + LstBx->Height() + m, ScaleForLargeFont(120) + 2 * h, h);
    Invalidate();
}

void TStylePanel::ViewChange(TObject* sender) {
    if (!ready_) return;
    // The bit has to be written before Relayout, which reads it through ShowsList to decide which
    // control is visible.
    if (sender == ListBtn)
        Options().internal.flags |= kStylePanelListFlag;
    else
        Options().internal.flags &= ~kStylePanelListFlag;
    TreeBtn->SetChecked(sender != ListBtn);
    ListBtn->SetChecked(sender == ListBtn);
    Relayout(width_, height_);
}

void TStylePanel::Highlight(int32_t index) {
    if (!doc_) return;
    // The highlight lives in the document's record, and the tree's key is kept equal to it even
    // while the list is showing. The callback comes last so that the owner already sees the new
    // style.
    SetHighlightedStyle(*doc_, index);
    Tree->SelectedKey = index;
    if (OnHighlightChange) OnHighlightChange();
}

std::string TStylePanel::StyleHint(int32_t index) const {
    // An empty result stands for "no hint", and ListHint relies on that to refuse one.
    if (!doc_ || (Options().internal.flags & kStylePanelPopupFlag) == 0) return {};
    const TStyle* style = doc_->GetStyles().StyleAt(index);
    return style ? style->Describe(true) : std::string();
}

// The row under the pointer, counted from the list's top row; the hint stays while the pointer stays in it.
void TStylePanel::ListHint(TMessage& message) {
    auto* info = reinterpret_cast<THintInfo*>(message.lParam);
    // The result starts as 1 and becomes 0 only once the hint is filled in, so every early return
    // below refuses the hint.
    message.result = 1;
    if (!info) return;
    // The rows are brought up to date first, so the hint describes the style under the pointer now.
    if (RunPendingRefresh && RefreshPending && RefreshPending()) RunPendingRefresh();
    const int32_t height = std::max(1, LstBx->GetItemHeight());
    // With rows 34 high and top row 5, a pointer at y = 70 gives 70 / 34 = 2, hence row 7.
    const int32_t row = info->CursorPos.y / height + LstBx->GetTopIndex();
    // A negative y needs its own test, because integer division rounds toward zero: -10 / 34 is 0
    // and would pass for the top row.
    if (info->CursorPos.y < 0 || row < 0 || row >= RowCount()) return;
    info->HintStr = Utf8ToWide(StyleHint(rows_[static_cast<size_t>(row)]));
    if (info->HintStr.empty()) return;
    info->HintMaxWidth = Width() * 3 / 2;
    // The address of the row's entry in rows_ differs from row to row, so it serves as the mark of
    // which row the hint belongs to.
    info->HintData = &rows_[static_cast<size_t>(row)];
    info->ReshowTimeout = 300;
    message.result = 0;
}

// The dropped style stays highlighted under its new base.
void TStylePanel::DropOn(int32_t dragged, int32_t target) {
    if (!doc_ || !DropRebase(*doc_, dragged, target)) return;
    // The highlight is set before Fill, which reads it to choose the selected row.
    SetHighlightedStyle(*doc_, dragged);
    Fill(doc_);
    if (OnHighlightChange) OnHighlightChange();
}

void TStylePanel::ApplyHighlighted() {
    if (doc_ && HighlightedStyleIndex(*doc_) >= 0) ApplyHighlightedStyle(*doc_);
    // The owner is told even when no style was highlighted and nothing was applied.
    if (OnHighlightChange) OnHighlightChange();
}

// The sample is laid out in the Format Palette's document, which lends its first paragraph to it, and painted
// by the line painter; the row is drawn into a bitmap first so that it never shows half painted.
void TStylePanel::DrawStyleItem(int32_t row, const TRect& rect, uint32_t state) {
    const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    HDC target = LstBx->Canvas().RequireHandle();
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    HDC dc = bitmap.GetCanvas()->RequireHandle();
    const TRect area{0, 0, width, height};
    // The background reaches 2 pixels past the bitmap on each side, so its edges fall outside what
    // is shown.
    FillSampleBackground(dc, TRect{-2, -2, width + 2, height + 2});
    // A row without a style, for instance when no document is set, still gets its background and
    // frame.
    const TStyle* style =
        doc_ && row >= 0 && row < RowCount() ? doc_->GetStyles().StyleAt(rows_[static_cast<size_t>(row)]) : nullptr;
    if (style) {
        TCharFormatRec chars;
        TParFormatRec pars;
        StyleSampleFormats(*style, chars, pars);
        TDoc& scratch = *FormatPalette().Doc();
        // This object must be made before the layout and is named so that it lives until the
        // sample has been painted, at the end of the block.
        const TSampleListLoan lent(scratch, pars);
        if (LayOutSample(scratch, RowText(row), chars, pars)) {
            const TRect clip{area.left + 3, area.top, area.right - 3, area.bottom};
            // A sample far to the right is drawn where it still shows.
            const int32_t left = SampleLeft(area.left, width, SampleTextX(scratch));
            PaintSampleLine(scratch, dc, left, area, clip);
        }
    }
    FrameSample(dc, area, false, (state & ODS_SELECTED) != 0, 1);
    BitBlt(target, rect.left, rect.top, width, height, dc, 0, 0, SRCCOPY);
    // The list's scroll position is recorded on each drawn row; Rebuild reads it back for the
    // document it shows.
    if (doc_) PaneMemoryOf(*doc_).styleListTop = LstBx->GetTopIndex();
}

void StyleSampleFormats(const TStyle& style, TCharFormatRec& chars, TParFormatRec& pars) {
    style.GetEffectiveFormats(&chars, &pars, efListIndents);
    // Undefined values are filled in before the size is read, as the clamp on the next line would
    // otherwise work on a value that is not a size.
    FillUndefinedCharFormat(chars, DefaultCharFormat);
    chars[cpSize] = TStylePanel::SampleSize(chars[cpSize]);
    // The style's paragraph format is set aside and pars starts again from the defaults. Only the
    // properties listed below are copied back, and only where the style defines them, so alignment
    // or spacing, for example, does not affect the row.
    const TParFormatRec own = pars;
    pars = DefaultParFormat;
    for (int prop : {ppFirstIndent, ppLeftIndent, ppTabTable, ppAutoList, ppListLevel, ppBackColor})
        if (!IsParPropUndefined(own, prop)) CopyParProp(pars, prop, own);
    if (own.BorderSet > 0) {
        // The row is too small for the distances a paragraph keeps from its borders.
        TBorderSetRec set = *GetBorderSet(own.BorderSet);
        // The distances are cleared in a copy, because the set returned for an id may be in use by
        // other paragraphs. Interning the changed copy gives the id that pars then carries.
        for (TBorderRec& side : set.Borders) side.Distance = 0;
        pars.BorderSet = static_cast<int16_t>(InternBorderSet(set));
    }
}

TStylePanel* CreateStylePanel(TComponent* owner) {
    auto* panel = new TStylePanel(owner);
    // The owner becomes the parent only if it is a window control; with any other owner, or null,
    // the pane is returned without a parent.
    if (auto* parent = dynamic_cast<TWinControl*>(owner)) panel->SetParent(parent);
    return panel;
}
