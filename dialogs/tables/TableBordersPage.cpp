// The Borders page of Table Properties: a picture of one to four cells whose edges show the borders of the
// cells being formatted; clicks on an edge, the four presets and the copy and paste menu change the row images
// through ApplyTableBorders, and every change redraws the picture from the images.
#include <windows.h>

#include <algorithm>
#include <string>

#include "dialogs/format/BorderState.h"
#include "dialogs/colors/ColorPal.h"
#include "dialogs/tables/TablePropsForm.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/formatting/FormatOps.h"
#include "foundation/numbers/Units.h"
#include "framework/base/ControlCanvas.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/menus/Menu.h"
#include "framework/own/PaintBox.h"

namespace {

constexpr int kBordersPreviewInset = 25;  // pixels from the box's edges to the cells
// Lies outside the slot range, so it must be ruled out before hotSide_ indexes sideRects_ or the
// preview's slots.
constexpr int kNoHotSide = 255;
// A position in kBorderWidths, not a width; used wherever no listed width is available.
constexpr int kHalfPointWidthItem = 1;  // ½ pt
constexpr COLORREF kEdgeGuideColor = RGB(210, 210, 210);
constexpr COLORREF kMixedEdgeColor = RGB(128, 128, 128);

// A colour with any bit of its high byte set, such as the automatic one, is drawn black; others
// are used as plain RGB values.
COLORREF EdgeLineColor(int32_t color) {
    return (static_cast<uint32_t>(color) & 0xFF000000u) ? RGB(0, 0, 0) : static_cast<COLORREF>(color);
}

void FillEdge(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Right and bottom are excluded, so an empty rectangle contains no point; this is what keeps a
// missing inside edge from being hit.
bool InRect(const TRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void DrawBorderWidthItem(TComboBox& combo, int32_t index, const TRect& rect) {
    TControlCanvas& canvas = combo.Canvas();
    // The background is filled before the index test, so an item without a valid index is painted
    // blank.
    canvas.FillRect(rect);
    if (index < 0 || index >= kBorderWidthCount) return;
    const std::string text = BorderWidthItemText(index);
    const int height = rect.bottom - rect.top;
    // The width of this sample text sets a common right edge for the labels, so they line up and
    // every bar starts at the same x.
    const int textRight = rect.left + 4 + canvas.TextWidth("1 \xBD pt");
    canvas.TextOut(textRight - canvas.TextWidth(text), rect.top + (height - canvas.TextHeight(text)) / 2, text);
    // At least one pixel, so that the thinnest widths still show.
    const int bar = std::max(1, static_cast<int>(TwipsToPixels(kBorderWidths[index])));
    const int top = rect.top + (height - bar) / 2;
    FillEdge(canvas.Handle(), RECT{textRight + 10, top, rect.right - 6, top + bar}, GetTextColor(canvas.Handle()));
}

}  // namespace

int32_t TTablePropsForm::BorderTarget() const {
    // When only the whole table can be formatted, the remembered choice is ignored but not
    // overwritten.
    return sel_.wholeTableOnly ? ttWholeTable : borderTarget_;
}

std::vector<TCellRef> TTablePropsForm::BorderTargetCells(bool forChange) const {
    return TargetCells(forChange, BorderTarget());
}

int32_t TTablePropsForm::ChosenBorderWidth() const {
    const int32_t item = BorderWidthCmbBx->GetItemIndex();
    // With nothing selected the index is -1, and the fallback item gives the width.
    return kBorderWidths[item >= 0 && item < kBorderWidthCount ? item : kHalfPointWidthItem];
}

int32_t TTablePropsForm::ChosenBorderColor() const {
    const uint32_t color = BorderColorCmbBx->Color();
    // The palette's undefined colour is no border colour, so it becomes the automatic one.
    return color == kPalUndefinedColor ? kAutoColorValue : static_cast<int32_t>(color);
}

// Fills the lists and connects the events. Mouse events end in SetHotSide or BorderSideClick,
// while the presets and paste commands end in ApplyBorders.
void TTablePropsForm::SetUpBordersPage() {
    const TNotifyEvent change = [this](TObject* sender) { ControlChange(sender); };
    BorderCmbBx->OnChange = change;
    BorderWidthCmbBx->Items().Clear();
    for (int i = 0; i < kBorderWidthCount; ++i) BorderWidthCmbBx->Items().Add(BorderWidthItemText(i));
    BorderWidthCmbBx->SetDropDownCount(kBorderWidthCount);
    BorderWidthCmbBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState) {
        DrawBorderWidthItem(*BorderWidthCmbBx, index, rect);
    };
    BorderWidthCmbBx->OnChange = change;
    BorderColorCmbBx->ShowSpecial(0, kPalAutoColor, CurrentInterfaceScheme().GetColor(seAutoText), "Auto");
    BorderColorCmbBx->OnChange = change;
    // Custom colours added here show in the shading palettes too.
    BorderColorCmbBx->Palette()->OnPaletteChange = [this] { ShowShadingPalette(); };
    BorderPaintBox->OnPaint = [this](TObject*) { PaintBorderPreview(); };
    BorderPaintBox->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { SetHotSide(BorderSideAt(x, y)); };
    BorderPaintBox->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        BorderMouseDown(button, x, y);
    };
    BorderPaintBox->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        BorderMouseUp(button, x, y);
    };
    // Each preset pairs the slots it clears with those it draws: Inside removes the four outer
    // edges (0x0F) and draws the two inner ones (0x30), Outside does the reverse.
    const struct {
        TButton* button;
        uint8_t remove, apply;
    } presets[] = {{RemoveAllBtn, kAllSlots, 0}, {InsideBtn, kOuterSlots, kInnerSlots},
                   {OutsideBtn, kInnerSlots, kOuterSlots}, {AllBtn, 0, kAllSlots}};
    for (const auto& p : presets) {
        // Copied into locals for the handlers to capture by value, since the presets array is gone
        // once this method returns.
        const uint8_t remove = p.remove, apply = p.apply;
        p.button->OnClick = [this, remove, apply](TObject*) { ApplyBorders(remove, apply, false); };
    }

    BorderMenu = new TPopupMenu(this);
    BorderMenu->SetName("BorderMenu");
    // Each caption comes with the member that keeps its menu item; the separator has none. The
    // loop must run before the click handlers below are attached through those members.
    const std::pair<const char*, TMenuItem* TTablePropsForm::*> items[] = {
        {"Copy Border", &TTablePropsForm::CopyBorderItem}, {"Copy All Borders", &TTablePropsForm::CopyAllItem},
        {"-", nullptr}, {"Paste Border", &TTablePropsForm::PasteBorderItem},
        {"Paste All Borders", &TTablePropsForm::PasteAllItem}};
    for (const auto& [caption, field] : items) {
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(caption);
        BorderMenu->Items()->Add(item);
        if (field) this->*field = item;
    }
    CopyBorderItem->OnClick = [this](TObject*) { CopyBorder(); };
    CopyAllItem->OnClick = [this](TObject*) { CopyAllBorders(); };
    PasteBorderItem->OnClick = [this](TObject*) { PasteBorder(); };
    PasteAllItem->OnClick = [this](TObject*) { ApplyBorders(0, kAllSlots, true); };
    // The states are worked out at each opening, because the hot side and the clipboard change in
    // between.
    BorderMenu->OnPopup = [this](TObject*) {
        CopyBorderItem->SetEnabled(CanCopyBorder());
        PasteBorderItem->SetEnabled(CanPasteBorder());
        PasteAllItem->SetEnabled(CanPasteAllBorders());
    };
}

void TTablePropsForm::LoadBorders(TObject* sender) {
    // When the target box itself asked for the reload, its list is left alone; rebuilding it would
    // disturb the choice just made.
    if (sender != BorderCmbBx) {
        BorderCmbBx->Items().Clear();
        if (!sel_.wholeTableOnly) BorderCmbBx->Items().Add(sel_.hasSelection ? "selected cells" : "current cell");
        BorderCmbBx->Items().Add("whole table");
        // The list has one entry when only the whole table is possible; otherwise the target value
        // doubles as the item's position.
        BorderCmbBx->SetItemIndex(sel_.wholeTableOnly ? 0 : BorderTarget());
    }
    borderPreview_ = TableBorderPreview(images_, BorderTargetCells(false));
    // Done only while no width is selected, so later reloads keep the user's width and colour.
    if (BorderWidthCmbBx->GetItemIndex() < 0) {
        // The first edge with a line offers its width and colour; else ½ pt, automatic.
        int width = kHalfPointWidthItem;
        int32_t color = kAutoColorValue;
        for (const TCellBorderImage& slot : borderPreview_.slots) {
            if (!IsRealBorder(slot)) continue;
            const int listed = BorderWidthIndex(slot.Width);
            // A width that is not in the list falls back to the default item, but the edge's
            // colour is still taken.
            width = listed >= 0 ? listed : kHalfPointWidthItem;
            color = slot.Color;
            break;
        }
        BorderWidthCmbBx->SetItemIndex(width);
        BorderColorCmbBx->SetColor(static_cast<uint32_t>(color));
    }
    // A single cell has no inner edges, so these two presets would have nothing to tell apart.
    const bool cells = borderPreview_.shape != psOneCell;
    InsideBtn->SetVisible(cells);
    OutsideBtn->SetVisible(cells);
    // Forgets a press in progress, so a release after the reload counts as held for 0 ms.
    pressTick_ = 0;

    // The edges' hot rectangles, from the first cell's top left to the last cell's bottom right.
    const int x = kBordersPreviewInset, y = kBordersPreviewInset;
    const int X = BorderPaintBox->Width() - kBordersPreviewInset, Y = BorderPaintBox->Height() - kBordersPreviewInset;
    // Each band is 9 pixels across its edge: with x = 25 the left one covers 20 to 28, since the
    // right bound 29 is excluded.
    sideRects_[slotLeft] = TRect{x - 5, y, x + 4, Y};
    sideRects_[slotTop] = TRect{x, y - 5, X, y + 4};
    sideRects_[slotRight] = TRect{X - 5, y, X + 4, Y};
    sideRects_[slotBottom] = TRect{x, Y - 5, X, Y + 4};
    // These are the starts of the 9-pixel inner bands, not their centres. In a box 200 pixels wide
    // and high both come to 95, giving a band of 95 to 103 around the line painted at 100.
    const int middleY = (y + Y - 9) / 2, middleX = (x - 5 + X - 5) / 2;
    sideRects_[slotInsideH] = (borderPreview_.shape & psTwoRows) ? TRect{x - 1, middleY, X, middleY + 9} : TRect{};
    sideRects_[slotInsideV] = (borderPreview_.shape & psTwoColumns) ? TRect{middleX, y, middleX + 9, Y} : TRect{};
    // An inside edge that was hot may have vanished with the new shape; its empty rectangle shows
    // that.
    if (hotSide_ != kNoHotSide && sideRects_[hotSide_].right <= sideRects_[hotSide_].left) hotSide_ = kNoHotSide;
    BorderPaintBox->SetHint(BorderHint(hotSide_));
    BorderPaintBox->Invalidate();
}

int TTablePropsForm::BorderSideAt(int x, int y) const {
    // The hot edge is tried first with one extra pixel all round, so it keeps the pointer where
    // bands overlap at the corners and does not flicker at its border. Otherwise the lowest
    // matching slot wins.
    if (hotSide_ != kNoHotSide) {
        const TRect& r = sideRects_[hotSide_];
        if (r.right > r.left && InRect(TRect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, x, y)) return hotSide_;
    }
    for (int side = 0; side < kBorderSlotCount; ++side)
        if (InRect(sideRects_[side], x, y)) return side;
    return kNoHotSide;
}

void TTablePropsForm::SetHotSide(int side) {
    // Mouse moves arrive constantly; returning here avoids a repaint for each one within the same
    // edge.
    if (side == hotSide_) return;
    hotSide_ = side;
    ApplyPendingWidth();
    BorderPaintBox->SetHint(BorderHint(hotSide_));
    BorderPaintBox->Invalidate();
}

std::string TTablePropsForm::BorderHint(int side) const {
    if (side < 0 || side >= kBorderSlotCount) return "";
    const TCellBorderImage& b = borderPreview_.slots[side];
    if (b.Style == kMixedBorderStyle) return "Mix of different border types";
    // An unset slot also reads as no border, as its style is outside the range of real lines.
    if (!IsRealBorder(b)) return "No border";
    return "Width: " + BorderWidthHintText(b.Width) + " pt\rColor: " +
           TColorManager::GetColorName(static_cast<uint32_t>(b.Color));
}

void TTablePropsForm::BorderMouseDown(int button, int x, int y) {
    SetHotSide(BorderSideAt(x, y));
    // The time of the press, from which the release works out how long the button was held.
    if (button == mbLeft) pressTick_ = GetTickCount();
}

void TTablePropsForm::BorderMouseUp(int button, int x, int y) {
    SetHotSide(BorderSideAt(x, y));
    if (button == mbRight) {
        POINT p{x, y};
        ::ClientToScreen(BorderPaintBox->Parent()->Handle(), &p);
        // The point is relative to the paint box but was converted through its parent's window, so
        // the box's offset within the parent is added afterwards.
        p.x += BorderPaintBox->Left();
        p.y += BorderPaintBox->Top();
        BorderMenu->Popup(p.x, p.y);
        return;
    }
    // A zero tick means no press is remembered and counts as a short click. The unsigned
    // subtraction stays right when the tick counter wraps.
    if (button == mbLeft && hotSide_ != kNoHotSide) BorderSideClick(hotSide_, pressTick_ ? GetTickCount() - pressTick_ : 0);
}

// A long press takes the edge's width and colour into the boxes and changes no cell; a short one
// draws the chosen line, or removes it when the edge already shows exactly that line.
void TTablePropsForm::BorderSideClick(int side, uint32_t heldMs) {
    if (side < 0 || side >= kBorderSlotCount) return;
    const TCellBorderImage slot = borderPreview_.slots[side];
    if (heldMs > kBorderPickUpMs && IsRealBorder(slot)) {
        const int listed = BorderWidthIndex(slot.Width);
        // A width missing from the list leaves the width box as it was, while the colour is still
        // picked up.
        if (listed >= 0) BorderWidthCmbBx->SetItemIndex(listed);
        BorderColorCmbBx->SetColor(static_cast<uint32_t>(slot.Color));
        return;
    }
    // With a chosen width of 10, an edge showing a single line of 10 in the chosen colour is
    // cleared, whereas one of 20 is redrawn at 10. A mixed edge never matches, so a click makes it
    // uniform.
    const bool same = slot.Style == kSingleBorderStyle && slot.Width == ChosenBorderWidth() &&
                      slot.Color == ChosenBorderColor();
    if (same) ApplyBorders(SlotBit(side), 0, false);
    else ApplyBorders(0, SlotBit(side), false);
}

bool TTablePropsForm::CanCopyBorder() const {
    if (hotSide_ < 0 || hotSide_ >= kBorderSlotCount) return false;
    const int32_t style = borderPreview_.slots[hotSide_].Style;
    // An edge without a line may be copied; pasting it then removes borders.
    return style != kMixedBorderStyle && style != kUnsetBorderStyle;
}

bool TTablePropsForm::CanPasteBorder() const {
    const TTableBorderClipboard& clip = TableBorderClipboard();
    const int32_t style = clip.borders[0].Style;
    // A single border is offered only if the last copy was of one border, since after copying all,
    // entry 0 is just the left edge.
    return !clip.all && hotSide_ >= 0 && hotSide_ < kBorderSlotCount && style != kMixedBorderStyle &&
           style != kUnsetBorderStyle;
}

bool TTablePropsForm::CanPasteAllBorders() const {
    const TTableBorderClipboard& clip = TableBorderClipboard();
    // One usable entry is enough, because ApplyTableBorders skips the unset and mixed ones.
    return clip.all && std::any_of(std::begin(clip.borders), std::end(clip.borders), [](const TCellBorderImage& b) {
               return b.Style != kUnsetBorderStyle && b.Style != kMixedBorderStyle;
           });
}

void TTablePropsForm::CopyBorder() {
    if (!CanCopyBorder()) return;
    TTableBorderClipboard& clip = TableBorderClipboard();
    clip.borders[0] = borderPreview_.slots[hotSide_];
    // The other entries keep their old contents; this flag is what stops them from being pasted.
    clip.all = false;
}

void TTablePropsForm::CopyAllBorders() {
    TTableBorderClipboard& clip = TableBorderClipboard();
    std::copy(std::begin(borderPreview_.slots), std::end(borderPreview_.slots), std::begin(clip.borders));
    clip.all = true;
}

void TTablePropsForm::PasteBorder() {
    if (!CanPasteBorder()) return;
    TTableBorderClipboard& clip = TableBorderClipboard();
    // ApplyTableBorders reads the entry of the slot it is changing, so the copied border is put
    // there first. Entry 0 stays as it was, and the same border can be pasted on further edges.
    clip.borders[hotSide_] = clip.borders[0];
    ApplyBorders(0, SlotBit(hotSide_), true);
}

void TTablePropsForm::ApplyBorders(uint8_t removeSet, uint8_t applySet, bool fromClipboard) {
    TBorderApplication how;
    how.removeSet = removeSet;
    how.applySet = applySet;
    how.fromClipboard = fromClipboard;
    // With no selected cells to work on, the whole table becomes the target.
    how.wholeTable = BorderTarget() == ttWholeTable || sel_.cells.empty();
    how.width = ChosenBorderWidth();
    how.color = ChosenBorderColor();
    ApplyTableBorders(images_, how.wholeTable ? AllCells(images_) : sel_.cells, how);
    ApplyPendingWidth();
    LoadControls(BorderPaintBox);
}

void TTablePropsForm::PaintBorderPreview() {
    TControlCanvas& canvas = BorderPaintBox->Canvas();
    const TRect area{0, 0, BorderPaintBox->Width(), BorderPaintBox->Height()};
    canvas.Brush().SetColor(kColorWindow);
    canvas.FillRect(area);
    HDC dc = canvas.Handle();
    const int x = kBordersPreviewInset, y = kBordersPreviewInset, X = area.right - kBordersPreviewInset, Y = area.bottom - kBordersPreviewInset;
    const int middleY = (y + Y) / 2, middleX = (x + X) / 2;
    // For a vertical edge, at is its x and from and to run along y; for a horizontal one the axes
    // are swapped.
    const struct {
        int slot;
        bool vertical;
        int at, from, to;
    } edges[] = {{slotLeft, true, x, y, Y},           {slotTop, false, y, x, X},
                 {slotRight, true, X, y, Y},          {slotBottom, false, Y, x, X},
                 {slotInsideH, false, middleY, x, X}, {slotInsideV, true, middleX, y, Y}};
    for (const auto& e : edges) {
        if (e.slot == slotInsideH && !(borderPreview_.shape & psTwoRows)) continue;
        if (e.slot == slotInsideV && !(borderPreview_.shape & psTwoColumns)) continue;
        const TCellBorderImage& b = borderPreview_.slots[e.slot];
        const bool line = IsRealBorder(b);
        const int thick = line ? std::max(1, static_cast<int>(TwipsToPixels(b.Width))) : 1;
        // Centres the line on its edge: a thickness of 3 at 25 starts at 24 and covers 24 to 26.
        const int start = e.at - thick / 2;
        if (b.Style == kMixedBorderStyle) {
            // A dotted line: the cells disagree.
            for (int p = e.from; p < e.to; p += 4) {
                // Two pixels drawn and two left out; the last dot is cut off at the end of the
                // edge.
                const RECT r = e.vertical ? RECT{start, p, start + 1, std::min(p + 2, e.to)}
                                          : RECT{p, start, std::min(p + 2, e.to), start + 1};
                FillEdge(dc, r, kMixedEdgeColor);
            }
            continue;
        }
        const RECT r = e.vertical ? RECT{start, e.from, start + thick, e.to} : RECT{e.from, start, e.to, start + thick};
        // An edge without a line still gets a thin grey guide, so the cell's outline stays visible
        // and can be clicked.
        FillEdge(dc, r, line ? EdgeLineColor(b.Color) : kEdgeGuideColor);
    }
    if (hotSide_ != kNoHotSide) {
        // Right and bottom lines included; each channel darkened towards the selection colour.
        const TRect& h = sideRects_[hotSide_];
        const COLORREF tint = GetSysColor(COLOR_HIGHLIGHT);
        // Reads back what has been painted, so it must follow the drawing of the edges.
        for (int py = std::max(0, h.top); py <= std::min(area.bottom - 1, h.bottom); ++py)
            for (int px = std::max(0, h.left); px <= std::min(area.right - 1, h.right); ++px) {
                const COLORREF p = GetPixel(dc, px, py);
                // GetPixel fails this way for a point outside the clipping region, where there is
                // no colour to tint.
                if (p == CLR_INVALID) continue;
                SetPixel(dc, px, py,
                         RGB(std::max(0, GetRValue(tint) - (255 - GetRValue(p)) * 2 / 3),
                             std::max(0, GetGValue(tint) - (255 - GetGValue(p)) * 2 / 3),
                             std::max(0, GetBValue(tint) - (255 - GetBValue(p)) * 2 / 3)));
            }
    }
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_GRAYTEXT));
    const RECT whole{area.left, area.top, area.right, area.bottom};
    FrameRect(dc, &whole, frame);
    DeleteObject(frame);
}
