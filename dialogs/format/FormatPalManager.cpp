// The Format Palette's pane. Each item is drawn as a sample of its own format, laid out and painted through the
// palette's document (TFormatPalette::DrawItem).
#include "dialogs/format/FormatPalManager.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dialogs/format/FormatPalette.h"
#include "document/colors/ColorScheme.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "document/styles/Style.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/Geometry.h"
#include "framework/application/App.h"
#include "framework/application/Hints.h"
#include "framework/base/ControlCanvas.h"
#include "foundation/CommandIds.h"

namespace {

// Shows the palette's items as an owner-drawn list and turns clicks, double clicks and the move
// buttons into changes of the palette or calls to the host. The palette holds the items and the
// highlighted index; the pane keeps only what it last showed, and Refresh compares that with the
// palette and the brush to decide between refilling, repainting and doing nothing. The host's
// callbacks may be unset, so each is tested before it is called. With the brush on, a click loads
// the item and the rows mark the match with the brush; with it off, a double click sends a command
// and the rows mark the selection.
TFormatPalManager* gPalettePane = nullptr;

constexpr int32_t kPaletteItemHeight = 30;
// Also the top of the list and the height of the check box, so a change here moves all three.
constexpr int32_t kPaletteCheckRow = 17;
constexpr int32_t kPaletteButtonSize = 22;

// Compares the bytes of the two format records and nothing else of the brush state; Refresh copies
// just these two for the next comparison.
bool SameBrushFormats(const TFormatBrushState& a, const TFormatBrushState& b) {
    return std::memcmp(&a.CharFormat, &b.CharFormat, sizeof a.CharFormat) == 0 &&
           std::memcmp(&a.ParFormat, &b.ParFormat, sizeof a.ParFormat) == 0;
}

}  // namespace

const TClassInfo& TFormatPalListBox::StaticClass() {
    static const TClassInfo info("TFormatPalListBox", &TListBox::StaticClass(), ClassCreator<TFormatPalListBox>());
    return info;
}

TFormatPalListBox::TFormatPalListBox(TComponent* owner) : TListBox(owner) {}

void TFormatPalListBox::MouseMove(TShiftState shift, int x, int y) {
    TListBox::MouseMove(shift, x, y);
    if (!Pane) return;
    const bool popups = (Options().internal.flags & kInternalPalettePopupDescriptions) != 0;
    // The option is read at every move, so the check box takes effect at once. The empty text
    // replaces a description still showing from before.
    ReplaceHintAtCursor(*this, popups ? Pane->ItemHint(ItemAtPos(MakePoint(x, y))) : std::string());
}

const TClassInfo& TFormatPalManager::StaticClass() {
    static const TClassInfo info("TFormatPalManager", &TCustomControl::StaticClass(), ClassCreator<TFormatPalManager>());
    return info;
}

TFormatPalManager::TFormatPalManager(TComponent* owner) : TCustomControl(owner) {
    gPalettePane = this;
    Font().SetName("Arial");
    FormatsLbl = new TLabel(this);
    FormatsLbl->SetCaption("Formats:");
    FormatsLbl->Font().SetStyle(fsBold);
    FormatsLbl->SetParent(this);
    FormatsLstBx = new TFormatPalListBox(this);
    FormatsLstBx->Pane = this;
    FormatsLstBx->SetStyle(lbOwnerDrawFixed);
    FormatsLstBx->SetItemHeight(kPaletteItemHeight);
    FormatsLstBx->SetParent(this);
    FormatsLstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        DrawItem(index, rect, state);
    };
    FormatsLstBx->OnClick = [this](TObject*) { ItemClicked(FormatsLstBx->GetItemIndex()); };
    FormatsLstBx->OnDblClick = [this](TObject*) { ItemDoubleClicked(); };
    PopupChkBx = new TCheckBox(this);
    PopupChkBx->SetCaption("Popup descriptions");
    PopupChkBx->SetParent(this);
    PopupChkBx->SetChecked((Options().internal.flags & kInternalPalettePopupDescriptions) != 0);
    // Attached after SetChecked, so that setting the initial state cannot run the handler and
    // write the option back.
    PopupChkBx->OnClick = [this](TObject*) { PopupDescriptionsClick(); };
    UpBtn = new TButton(this);
    UpBtn->SetCaption("^");
    UpBtn->SetHint("Move highlighted format up");
    UpBtn->SetParent(this);
    UpBtn->OnClick = [this](TObject*) { MoveClick(-1); };
    DownBtn = new TButton(this);
    DownBtn->SetCaption("v");
    DownBtn->SetHint("Move highlighted format down");
    DownBtn->SetParent(this);
    DownBtn->OnClick = [this](TObject*) { MoveClick(1); };
}

TFormatPalManager::~TFormatPalManager() {
    // A newer pane may have taken the pointer over, and its entry must survive the end of an older
    // one.
    if (gPalettePane == this) gPalettePane = nullptr;
}

// Works upwards from the bottom edge. For 200 by 300: the buttons start at 300 - 22 - 4 = 274, the
// list runs from 17 to 270, the check box sits at 274 + 2 = 276 with a width of 146, and the
// buttons stand at x = 154 (up) and 176 (down). The max calls keep the label, list and check box
// from getting a negative size in a very small pane.
void TFormatPalManager::Relayout(int32_t width, int32_t height) {
    FormatsLbl->SetBounds(2, 0, std::max(0, width - 4), kPaletteCheckRow);
    const int32_t buttonsTop = height - kPaletteButtonSize - 4;
    const int32_t listBottom = std::max(kPaletteCheckRow, buttonsTop - 4);
    FormatsLstBx->SetBounds(2, kPaletteCheckRow, std::max(0, width - 4), listBottom - kPaletteCheckRow);
    PopupChkBx->SetBounds(2, buttonsTop + (kPaletteButtonSize - kPaletteCheckRow) / 2, std::max(0, width - 2 * kPaletteButtonSize - 10),
                          kPaletteCheckRow);
    DownBtn->SetBounds(width - 2 - kPaletteButtonSize, buttonsTop, kPaletteButtonSize, kPaletteButtonSize);
    UpBtn->SetBounds(width - 2 - 2 * kPaletteButtonSize, buttonsTop, kPaletteButtonSize, kPaletteButtonSize);
}

void TFormatPalManager::Refresh() {
    TFormatPalette& palette = FormatPalette();
    const bool brush = BrushOn && BrushOn();
    TStrings& items = FormatsLstBx->Items();
    if (palette.Generation != shownGeneration_ || items.GetCount() != palette.Count()) {
        shownGeneration_ = palette.Generation;
        const int32_t top = FormatsLstBx->GetTopIndex();
        items.SetUpdateState(true);
        items.Clear();
        for (int i = 0; i < palette.Count(); ++i) items.Add(palette.Item(i)->Name);
        items.SetUpdateState(false);
        // Highlighted is only an index and may lie outside the new list, hence the clamp; an empty
        // list gets -1, no selection.
        FormatsLstBx->SetItemIndex(palette.Count() > 0 ? std::clamp(palette.Highlighted, 0, palette.Count() - 1) : -1);
        // Refilling loses the scroll position. The old one is put back, but no further down than
        // TopIndexFor allows for the selected row.
        FormatsLstBx->SetTopIndex(std::min(top, FormatsLstBx->TopIndexFor(FormatsLstBx->GetItemIndex())));
        FormatsLstBx->Invalidate();
    } else if (brush != shownBrush_ || (brush && !SameBrushFormats(FormatBrushState(), shownBrushState_))) {
        FormatsLstBx->Invalidate();
    }
    shownBrush_ = brush;
    shownBrushState_.CharFormat = FormatBrushState().CharFormat;
    shownBrushState_.ParFormat = FormatBrushState().ParFormat;
}

void TFormatPalManager::ItemClicked(int32_t index) {
    TFormatPalette& palette = FormatPalette();
    if (!palette.Item(index)) return;
    palette.Highlighted = index;
    if (BrushOn && BrushOn()) {
        if (LoadIntoBrush) LoadIntoBrush(index);
        // Loading changes the brush, so the row that matched before has to lose its mark as well;
        // the whole list is repainted.
        FormatsLstBx->Invalidate();
        if (FocusDocument) FocusDocument();
    }
}

void TFormatPalManager::ItemDoubleClicked() {
    const int32_t index = FormatsLstBx->GetItemIndex();
    if (index < 0) {
        if (FocusDocument) FocusDocument();
        return;
    }
    // With the brush on, loading belongs to ItemClicked and a double click adds nothing.
    if (BrushOn && BrushOn()) return;
    // Must come before the command: both commands name the highlighted format and carry no index.
    FormatPalette().Highlighted = index;
    if (OnCommand)
        OnCommand(DocHasSelection && DocHasSelection() ? kCmdApplyHighlightedFormatToDocumentSelection
                                                      : kCmdSwitchOnFormatBrushAndLoadHighlightedFormat);
}

void TFormatPalManager::MoveClick(int step) {
    TFormatPalette& palette = FormatPalette();
    // At either end of the list the move is refused, and list and focus stay as they are. On
    // success Highlighted already names the item's new place.
    if (!MovePaletteFormat(palette.Highlighted, step)) return;
    Refresh();
    FormatsLstBx->SetFocus();
}

void TFormatPalManager::PopupDescriptionsClick() {
    uint32_t& flags = Options().internal.flags;
    if (PopupChkBx->Checked())
        flags |= kInternalPalettePopupDescriptions;
    else
        flags &= ~kInternalPalettePopupDescriptions;
    FormatsLstBx->SetHint("");
    FormatsLstBx->Invalidate();
}

std::string TFormatPalManager::ItemHint(int32_t index) const {
    const TStyle* item = FormatPalette().Item(index);
    if (!item) return {};
    // Works on a copy, since clearing the key on the item itself would change the palette.
    TStyle plain(item->Owner);
    plain.Assign(*item);
    plain.HotKey = 0;  // the key goes in parentheses, not on a line of its own
    std::string text = plain.Describe(false);
    if (text.empty()) text = item->Name;
    // The cast matters: toupper is undefined for negative values, which a plain char can hold for
    // bytes above 127. A description "bold" with the key text "Ctrl+1" ends as "Bold (Ctrl+1)".
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (item->HotKey && HotKeyText) {
        const std::string key = HotKeyText(item->HotKey);
        if (!key.empty()) text += " (" + key + ")";
    }
    return text;
}

// Drawn into a bitmap first, so that the row never shows half painted.
void TFormatPalManager::DrawItem(int32_t index, const TRect& r, TOwnerDrawState state) {
    TControlCanvas& canvas = FormatsLstBx->Canvas();
    HDC target = canvas.RequireHandle();
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return;
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    HDC dc = bitmap.GetCanvas()->RequireHandle();
    const TRect area{0, 0, width, height};
    // Filled here because the palette's DrawItem returns without painting when the index has no
    // item or the layout fails; the row is then plain background.
    HBRUSH back = CreateSolidBrush(CurrentInterfaceScheme().GetColor(sePageBackground));
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, back);
    DeleteObject(back);
    const bool brush = BrushOn && BrushOn();
    uint32_t flags = 0;
    // The two marks exclude each other: with the brush on, a selected row that does not match it
    // gets no mark.
    if (brush && FormatPalette().MatchesBrush(index)) flags |= TFormatPalette::dfMatchesBrush;
    if (!brush && (state & ODS_SELECTED)) flags |= TFormatPalette::dfSelected;
    FormatPalette().DrawItem(index, dc, 1, flags, area);
    BitBlt(target, r.left, r.top, width, height, dc, 0, 0, SRCCOPY);
}

TFormatPalManager* CreateFormatPalManager(TComponent* owner) {
    auto* pane = new TFormatPalManager(owner);
    // An owner that is no window control still owns the pane, but the pane then has no parent.
    if (auto* parent = dynamic_cast<TWinControl*>(owner)) pane->SetParent(parent);
    return pane;
}

TFormatPalManager* FormatPalManager() {
    return gPalettePane;
}
