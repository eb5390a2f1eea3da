// TCommandBar: building the items from a command list with the row layout, their states, and the bar's own
// surface. A button's click is posted to the bar and run from there, so that a command that rebuilds the bars
// never frees the button whose mouse handling is still on the stack.
#include "dialogs/bars/CommandBar.h"

#include <windows.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/bars/BandLayout.h"
#include "dialogs/bars/BarLayout.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/BarPaintSurface.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/CommandBarPopups.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/bars/ToolbarImages.h"
#include "dialogs/bars/WizardBlink.h"
#include "foundation/CommandIds.h"
#include "framework/application/App.h"
#include "framework/interaction/ControlCursor.h"
#include "framework/interaction/EdgeSizing.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/DrawUtils.h"
#include "graphics/Font.h"
#include "graphics/GdiScope.h"

namespace {

// BeginPaint and EndPaint as a pair.
class TWindowPaint {
public:
    explicit TWindowPaint(HWND window) : window_(window), dc_(BeginPaint(window, &ps_)) {}
    ~TWindowPaint() {
        if (dc_) EndPaint(window_, &ps_);
    }
    TWindowPaint(const TWindowPaint&) = delete;
    TWindowPaint& operator=(const TWindowPaint&) = delete;
    HDC dc() const { return dc_; }
    const RECT& area() const { return ps_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

constexpr COLORREF kSizingEdgeColor = 0x0000FF;  // red
constexpr COLORREF kFixedEdgeColor = 0xFF0000;   // blue
constexpr int kCustomEdgeWidth = 3;
constexpr int kRowGripHeight = 3;  // the bottom strip of the edited bar at a side
constexpr int kRowLineHeight = 2;
constexpr int32_t kCursorVerticalSize = 3;  // the application's north-south sizing cursor
constexpr COLORREF kHighlightStripColor = RGB(128, 128, 144);
constexpr int kHighlightStripDepth = 3;
constexpr COLORREF kBrushFrameColor = 0x0000FF;  // red
constexpr int32_t kNameOnlyComboMargin = 10;  // beside the name and the arrow of a box that shows its name

UINT RunCommandMessage() {
    static const UINT message = RegisterWindowMessageA("VelmoranCommandBarRun");
    return message;
}

UINT DropDownMessage() {
    static const UINT message = RegisterWindowMessageA("VelmoranCommandBarDropDown");
    return message;
}

constexpr int32_t kDropMarkWidth = 2;

// The one insertion mark of a drag: its bar and its place there.
TCommandBar* gMarkBar = nullptr;
TRect gMark{};
int32_t gDraggedBar = -1, gDraggedIndex = -1;

void InvalidateMark(TCommandBar* bar, const TRect& mark) {
    if (!bar || !bar->HandleAllocated() || mark.Width() <= 0) return;
    const RECT r{mark.left, mark.top, mark.right, mark.bottom};
    InvalidateRect(bar->Handle(), &r, FALSE);
    UpdateWindow(bar->Handle());
}

UINT ItemCentreMessage() {
    static const UINT message = RegisterWindowMessageA(kBarItemCentreMessage);
    return message;
}

// What a button's face shows besides its state: a kept button whose face changed is painted again.
struct TButtonFace {
    int32_t imageIndex = 0;
    std::string caption;
    bool hasDropPart = false;
    bool dropDownOpen = false;
    bool hot = false;
    bool pressed = false;
    bool operator==(const TButtonFace&) const = default;
};

TButtonFace FaceOf(const TCommandBarButton& button) {
    return {button.ImageIndex, button.Caption, button.HasDropPart, button.DropDownOpen, button.Hot, button.Pressed};
}

// The first kept button of the same command and part, taken from the spares; nil when none is left.
TCommandBarButton* TakeSpareButton(std::vector<TCommandBarButton*>& spares, const TBarItemPlace& place) {
    for (TCommandBarButton*& spare : spares) {
        if (!spare || spare->Command() != place.command) continue;
        const bool sameKind = spare->IsSeparator == (place.kind == bikSeparator) &&
                              spare->IsDropPart == (place.kind == bikDropPart) &&
                              spare->IsRowEnd == (place.kind == bikRowEnd);
        if (!sameKind) continue;
        TCommandBarButton* taken = spare;
        spare = nullptr;
        return taken;
    }
    return nullptr;
}

}  // namespace

uint32_t CommandBarColor() {
    return ResolveColor(CurrentToolbarLook().barColor);
}

uint32_t CommandBarEdgeColor() {
    return CurrentToolbarLook().dark ? RGB(192, 192, 192) : RGB(128, 128, 128);
}

bool BarCommandEnabled(int32_t id) {
    return Answers<TCommandBarServices>().isEnabled ? Answers<TCommandBarServices>().isEnabled(id) : true;
}

uint8_t BarCommandChecked(int32_t id) {
    return Answers<TCommandBarServices>().isChecked ? Answers<TCommandBarServices>().isChecked(id) : 0;
}

void RunBarCommand(int32_t id) {
    if (Answers<TCommandBarServices>().execute) Answers<TCommandBarServices>().execute(id);
}

std::string BarCommandHint(int32_t id, bool withHotKey) {
    return Answers<TCommandBarServices>().hint ? Answers<TCommandBarServices>().hint(id, withHotKey) : std::string();
}

std::string BarCommandCaption(int32_t id) {
    return Answers<TCommandBarServices>().caption ? Answers<TCommandBarServices>().caption(id) : std::string();
}

bool BarCommandBrushFramed(int32_t id) {
    const auto framed = Answers<TCommandBarServices>().brushFramed;
    return framed && !ToolbarsCustomizing() && framed(id);
}

bool BarsStartingUp() {
    const auto starting = Answers<TCommandBarServices>().startingUp;
    return starting && starting();
}

int32_t BarIconBrightness() {
    const auto brightness = Answers<TCommandBarServices>().iconBrightness;
    return brightness ? std::min<int32_t>(brightness(), 4) : 4;
}

const TClassInfo& TCommandBar::StaticClass() {
    static const TClassInfo info("TCommandBar", &TCustomControl::StaticClass(), ClassCreator<TCommandBar>());
    return info;
}

TCommandBar::TCommandBar(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(ControlStyle() | csAcceptsControls | csOpaque);
}

TCommandBar::~TCommandBar() {
    StopBarTicks(this);
    if (gMarkBar == this) {
        gMarkBar = nullptr;
        gMark = {};
    }
    EndRowResize();
    ClearBarHotState(this);
    if (TCommandBarCatHintWindow* banner = BarBannerWindow(false); banner && banner->Bar == this) {
        banner->HideBanner();
        banner->Bar = nullptr;
    }
    ClearItems();
    delete overflowForm_;
}

void TCommandBar::ClearItems() {
    std::vector<TControl*> items;
    items.swap(items_);
    for (TControl* item : items) delete item;
}

void TCommandBar::Dispatch(TMessage& m) {
    if (m.msg == WM_ERASEBKGND) {
        m.result = 1;
        return;
    }
    if (m.msg == WM_PAINT && m.wParam == 0 && HandleAllocated()) {
        PaintOffScreen(m);
        return;
    }
    if (HandleRowGrip(m)) return;
    if (m.msg == WM_SIZE) {
        TCustomControl::Dispatch(m);
        if (OnResized) OnResized();
        return;
    }
    if (m.msg == RunCommandMessage() && m.msg != 0) {
        const auto id = static_cast<int32_t>(m.wParam);
        // The state may have changed since the click was posted.
        if (BarCommandEnabled(id)) RunBarCommand(id);
        return;
    }
    if (m.msg == DropDownMessage() && m.msg != 0) {
        // An arrow part opens its drop-down even while its command cannot run: the menu's items (the palette's
        // colours) have states of their own. A whole button opens only while its command is available.
        const auto id = static_cast<int32_t>(m.wParam);
        if (m.lParam != 0 || BarCommandEnabled(id)) OpenDropDown(id, m.lParam != 0);
        return;
    }
    if (m.msg == ItemCentreMessage() && m.msg != 0) {
        m.result = -1;
        // lParam 2 asks whether the item waits on the bar's overflow pop-up (1).
        if (m.lParam == 2) {
            if (OverflowBar() && OverflowBar()->FindItem(static_cast<int32_t>(m.wParam))) m.result = 1;
            return;
        }
        // lParam 1 asks for the arrow part of a split button, 3 for the item's left and right edges instead.
        TControl* item = m.lParam == 1 ? FindDropPart(static_cast<int32_t>(m.wParam))
                                       : FindItem(static_cast<int32_t>(m.wParam));
        if (item && item->Visible())
            m.result = m.lParam == 3 ? MAKELONG(item->Left(), item->Left() + item->Width())
                                     : MAKELONG(item->Left() + item->Width() / 2, item->Top() + item->Height() / 2);
        return;
    }
    TCustomControl::Dispatch(m);
}

// The bar and its buttons are drawn off the screen and put on it in one transfer: under Wine each transfer to a
// window costs more than drawing a whole button, and a bar was one for its face and one for each of its buttons.
void TCommandBar::PaintOffScreen(TMessage& m) {
    TWindowPaint paint(Handle());
    const RECT& r = paint.area();
    if (!paint.dc() || r.right <= r.left || r.bottom <= r.top) return;
    RECT client{};
    ::GetClientRect(Handle(), &client);
    TBarPaintSurface surface(client.right, client.bottom);
    TMessage inner = m;
    inner.wParam = reinterpret_cast<uintptr_t>(surface.dc() ? surface.dc() : paint.dc());
    if (!surface.dc()) return TCustomControl::Dispatch(inner);
    {
        TSavedDC saved(surface.dc());
        IntersectClipRect(surface.dc(), r.left, r.top, r.right, r.bottom);
        PaintItemsOn(surface.dc(), TRect{r.left, r.top, r.right, r.bottom});
    }
    BitBlt(paint.dc(), r.left, r.top, r.right - r.left, r.bottom - r.top, surface.dc(), r.left, r.top, SRCCOPY);
}

// Off the screen the bar's face is drawn whole and each button over it at its place: every item is opaque, so what
// the face draws under them is covered, where clipping each button out of the face and moving the context's origin
// and clip for each were a dozen calls a button, each clipped against a region of as many pieces.
void TCommandBar::PaintItemsOn(HDC dc, const TRect& area) {
    PaintWindow(dc);
    for (int i = 0; i < WindowlessCount(); ++i) {
        TControl* c = Windowless(i);
        if (!c->Visible() || c->Left() >= area.right || c->Top() >= area.bottom || c->Left() + c->Width() <= area.left ||
            c->Top() + c->Height() <= area.top)
            continue;
        if (auto* button = dynamic_cast<TCommandBarButton*>(c)) {
            button->PaintAt(dc, c->Left(), c->Top());
            continue;
        }
        TSavedDC saved(dc);
        POINT origin;
        GetWindowOrgEx(dc, &origin);
        SetWindowOrgEx(dc, origin.x - c->Left(), origin.y - c->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<uintptr_t>(dc), 0);
    }
    RunAfterPaint(dc);
}

void TCommandBar::BuildButtons(const std::vector<int32_t>& list, size_t start, uint8_t flags, int barNumber,
                               int32_t rows, int32_t width) {
    ClearBarHotState(this);
    // The items of the last build are kept for the same commands: making a box's windows is most of what a rebuild
    // costs, and each button made, placed or freed asks the window server to repaint its place. A box that showed
    // only its name is made again, as its list differs.
    std::vector<TCommandBarComboBox*> spareBoxes;
    std::vector<TCommandBarButton*> spareButtons;
    std::vector<std::pair<TCommandBarButton*, TButtonFace>> keptFaces;
    std::vector<TControl*> old;
    old.swap(items_);
    for (TControl* item : old) {
        if (auto* box = dynamic_cast<TCommandBarComboBox*>(item)) {
            if (builtNameOnly_) delete box;
            else spareBoxes.push_back(box);
        } else {
            spareButtons.push_back(static_cast<TCommandBarButton*>(item));
        }
    }
    if (&list != &list_) list_ = list;
    start_ = start;
    flags_ = flags;
    rows_ = rows;
    builtWidth_ = width;
    itemShift_ = 0;
    SetTag(barNumber);
    const TBarMetrics& m = BarMetrics();
    const TBarLayoutRequest request = LayoutRequest(rows, width);
    builtNameOnly_ = request.nameOnly;
    const TBarLayout layout = LayoutBarItems(request, m);
    // A bar that changes size (a new button size moves every item), or whose owner places the buttons itself, is
    // invalidated whole, once, instead of the old and new place of each button it keeps. A bar the band places is
    // painted with the band, which is invalidated whole after it placed its bars.
    const bool bandPlaces = (flags & cbfBandPlaces) != 0;
    layoutHeight_ = bandPlaces ? layout.height : -1;
    const bool paintedWhole = HandleAllocated() && (bandPlaces || (flags & cbfOwnerPlaces) ||
                                                    (!(flags & cbfKeepSize) &&
                                                     (width != Width() || layout.height != Height())));
    const bool withKey = !RichTooltips;
    TCommandBarButton* mainPart = nullptr;
    for (const TBarItemPlace& place : layout.items) {
        if (place.kind == bikCombo) {
            TCommandBarComboBox* box = nullptr;
            if (!request.nameOnly)
                for (TCommandBarComboBox*& spare : spareBoxes)
                    if (spare && spare->Command() == place.command) {
                        box = spare;
                        spare = nullptr;
                        break;
                    }
            if (!box) {
                box = new TCommandBarComboBox(this);
                box->SetTag(place.command);
                box->SetStyle(request.nameOnly || place.command == kCmdOutlineLevel ? csDropDownList : csDropDown);
                box->SetParent(this);
            }
            box->ListIndex = place.listIndex;
            box->SetHint(BarCommandHint(place.command, withKey));
            // Centred in its row, in one move: each move or resize of a box places its edit and list again too.
            box->PlaceInRow(place.x, place.y - m.buttonGap, m.buttonSize + 2 * m.buttonGap, place.width);
            if (request.nameOnly) {
                box->Items().Add(BarCommandCaption(place.command));
                box->SetItemIndex(0);
            } else {
                box->RefreshItems();
            }
            items_.push_back(box);
            continue;
        }
        TCommandBarButton* button = TakeSpareButton(spareButtons, place);
        const bool kept = button != nullptr;
        if (kept) {
            keptFaces.emplace_back(button, FaceOf(*button));
        } else {
            button = new TCommandBarButton(this);
            button->SetTag(place.command);
        }
        button->ListIndex = place.listIndex;
        button->LayoutLeft = place.x;
        if (kept && paintedWhole)
            button->SetBoundsUnpainted(place.x, place.y, place.width, place.height);
        else
            button->SetBounds(place.x, place.y, place.width, place.height);
        button->IsSeparator = place.kind == bikSeparator;
        button->IsDropPart = place.kind == bikDropPart;
        button->IsRowEnd = place.kind == bikRowEnd;
        button->HasDropPart = false;
        button->Partner = nullptr;
        button->Hot = false;
        button->Pressed = false;
        button->DropDownOpen = false;
        button->Caption = BarCommandCaption(place.command);
        button->ImageIndex = 0;
        if (place.kind == bikRowEnd) {
            button->ImageIndex = std::max<int32_t>(0, ImageIndexOfCommand(place.command));
            if (!kept) button->SetVisible(false);  // shown only while customising, as the states say
        } else if (!button->Visible()) {
            button->SetVisible(true);
        }
        if (place.kind == bikDropPart && mainPart && mainPart->Command() == place.command) {
            mainPart->HasDropPart = true;
            mainPart->Partner = button;
            button->ImageIndex = std::max<int32_t>(0, ImageIndexOfCommand(kPictureDropArrow));
            button->Partner = mainPart;
            // Without the command system's drop-downs the arrow has nothing to open.
            const bool canDrop = Answers<TCommandBarServices>().dropDown != nullptr;
            if (button->Enabled() != canDrop) button->SetEnabled(canDrop);
            button->OnClick = [this](TObject* sender) {
                auto* clicked = static_cast<TCommandBarButton*>(sender);
                if (HandleAllocated())
                    PostMessageA(Handle(), DropDownMessage(), static_cast<WPARAM>(clicked->Command()), 1);
            };
        } else if (place.kind == bikButton) {
            button->SetHint(BarCommandHint(place.command, withKey));
            button->ImageIndex = std::max<int32_t>(0, ImageIndexOfCommand(place.command));
            const bool whole = IsWholeDropDownCommand(place.command) && Answers<TCommandBarServices>().dropDown;
            button->OnClick = [this, whole](TObject* sender) {
                auto* clicked = static_cast<TCommandBarButton*>(sender);
                if (HandleAllocated())
                    PostMessageA(Handle(), whole ? DropDownMessage() : RunCommandMessage(),
                                 static_cast<WPARAM>(clicked->Command()), 0);
            };
            mainPart = button;
        }
        if (!kept) button->SetParent(this);
        items_.push_back(button);
    }
    for (TCommandBarComboBox* spare : spareBoxes) delete spare;
    for (TCommandBarButton* spare : spareButtons) delete spare;
    if (!paintedWhole)
        for (const auto& [button, before] : keptFaces)
            if (!(FaceOf(*button) == before)) button->Invalidate();
    RowsUsed = layout.rowsUsed;
    if (!(flags & (cbfKeepSize | cbfBandPlaces))) SetBounds(Left(), Top(), width, layout.height);
    // In one call: a themed bar's own invalidation asks the window server once for each of its buttons.
    if (paintedWhole && !bandPlaces)
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (OverflowAllowed)
        BuildOverflow(layout.overflowStart >= 0 ? static_cast<size_t>(layout.overflowStart) : list_.size(), width);
    UpdateCommandStates();
    if (OnBuilt) OnBuilt(this);
}

TBarLayoutRequest TCommandBar::LayoutRequest(int32_t rows, int32_t width) const {
    TBarLayoutRequest request;
    request.list = &list_;
    request.start = start_;
    request.nameOnly = NameOnly();
    request.offered = (flags_ & cbfOffered) != 0;
    request.rows = rows;
    request.width = width;
    request.overflowAllowed = OverflowAllowed;
    request.isOverflowBar = IsOverflowBar;
    request.bandAtTop = BandAtTop;
    request.customisable = Customisable;
    request.comboWidth = ComboWidth;
    // A box that shows only its name is as wide as the name and its arrow.
    if (request.nameOnly) {
        TFont* font = GetFont();
        request.comboWidth = [font](int32_t command) {
            const std::string name = BarCommandCaption(command);
            SIZE size{};
            if (HDC dc = GetDC(nullptr)) {
                HGDIOBJ old = font ? SelectObject(dc, font->RequireHandle()) : nullptr;
                GetTextExtentPoint32A(dc, name.c_str(), static_cast<int>(name.size()), &size);
                if (old) SelectObject(dc, old);
                ReleaseDC(nullptr, dc);
            }
            return static_cast<int32_t>(size.cx) + GetSystemMetrics(SM_CXVSCROLL) + kNameOnlyComboMargin;
        };
    }
    return request;
}

bool TCommandBar::NameOnly() const {
    if (flags_ & cbfNameOnly) return true;
    if (!Customisable || BarNumber() < 0 || !ToolbarsCustomizing()) return false;
    const auto customized = Answers<TCommandBarServices>().customizedBar;
    return customized && customized() == BarNumber();
}

bool TCommandBar::FollowCustomizedBar() {
    if (builtWidth_ < 0 || NameOnly() == builtNameOnly_) return false;
    // No band arrangement follows: the bar sizes and paints itself.
    BuildButtons(list_, start_, flags_ & ~cbfBandPlaces, BarNumber(), rows_, builtWidth_);
    return true;
}

int32_t TCommandBar::RowsForContent() const {
    if (builtWidth_ < 0) return 1;
    return std::max(1, LayoutBarItems(LayoutRequest(kAllRows, builtWidth_), BarMetrics()).rowsUsed);
}

void TCommandBar::Relayout(int32_t width) {
    if (width == builtWidth_ || builtWidth_ < 0) return;
    BuildButtons(list_, start_, flags_, BarNumber(), rows_, width);
}

// The entries from start on go to the pop-up's bar; with none left over it is emptied (the document bar keeps
// what it had).
void TCommandBar::BuildOverflow(size_t start, int32_t width) {
    if (!overflowForm_) overflowForm_ = new TExtCommandBarForm(nullptr);
    TCommandBar* overflow = overflowForm_->Bar;
    overflow->OwnerBar = this;
    overflow->BandAtTop = BandAtTop;
    overflow->Customisable = Customisable;
    overflow->RichTooltips = RichTooltips;
    overflow->ComboWidth = ComboWidth;
    uint8_t edges = BandAtTop ? (beLeft | beRight) : (beLeft | beRight | beTop);
    if (!(Answers<TCommandBarServices>().bannersOn && Answers<TCommandBarServices>().bannersOn() &&
          HasCategoryBanner()))
        edges |= beBottom;
    overflow->EdgeLines = edges;
    const bool leftOver = start < list_.size() && list_[start] != 0;
    if (!leftOver && overflow->Items().empty() && overflow->BuiltWidth() >= 0) return;
    if (!leftOver && BarNumber() == 31 && !overflow->Items().empty()) return;
    // At a side the pop-up holds the rest in the bar's width at the top, then narrows to its widest row.
    const int32_t popupWidth = !BandAtTop && SideOverflowWidth > 0 ? SideOverflowWidth : width;
    overflow->BuildButtons(list_, leftOver ? start : list_.size(), 0, BarNumber(), kAllRows, popupWidth);
    if (!BandAtTop && leftOver) {
        int32_t right = 0;
        for (TControl* item : overflow->Items())
            if (item->Visible()) right = std::max(right, item->Left() + item->Width());
        if (right > 0) overflow->SetWidth(right + BarMetrics().buttonGap + 1);
    }
    if (!leftOver && overflowShown_) CloseOverflow();
}

// While the toolbars are customised every item is available and up, so that each can be seen and dragged, and the
// row ends show where they are.
void TCommandBar::UpdateCommandStates() {
    const bool customising = ToolbarsCustomizing();
    for (TControl* item : items_) {
        if (auto* box = dynamic_cast<TCommandBarComboBox*>(item)) {
            if (box->HandleAllocated() && box->HasFocus()) continue;  // an open list has the focus too
            const bool enabled = customising || BarCommandEnabled(box->Command());
            if (enabled != box->Enabled()) box->SetEnabled(enabled);
            if (!customising) box->RefreshText();
            continue;
        }
        auto* button = static_cast<TCommandBarButton*>(item);
        if (button->IsRowEnd) {
            if (customising)
                button->SetWidth(std::max(0, std::min(BarMetrics().buttonSize, Width() - button->Left() - 3)));
            if (button->Visible() != customising) button->SetVisible(customising);
            continue;
        }
        if (button->IsSeparator || button->IsDropPart || !button->Visible()) continue;
        const int32_t id = button->Command();
        const bool enabled = customising || BarCommandEnabled(id);
        const bool dragged = customising && gDraggedIndex >= 0 && button->ListIndex == gDraggedIndex &&
                             (IsOverflowBar && OwnerBar ? OwnerBar->BarNumber() : BarNumber()) == gDraggedBar;
        const uint8_t checked = customising ? (dragged ? 1 : 0) : BarCommandChecked(id);
        const uint8_t down = checked == 1 ? 1 : checked == 2 ? 2 : 0;
        if (enabled != button->Enabled()) {
            button->SetEnabled(enabled);
            button->Invalidate();
        }
        button->SetDownState(down);
        // Undo and Redo name the operation they would take.
        if (id == kCmdUndo || id == kCmdRedo) button->SetHint(BarCommandHint(id, !RichTooltips));
    }
    if (TCommandBar* overflow = OverflowBar(); overflow && !overflow->Items().empty()) overflow->UpdateCommandStates();
}

void TCommandBar::ClearHotState() {
    ClearBarHotState(this);
    if (TCommandBar* overflow = OverflowBar()) overflow->ClearHotState();
    for (TControl* item : items_)
        if (auto* button = dynamic_cast<TCommandBarButton*>(item); button && (button->Hot || button->Pressed)) {
            button->Hot = false;
            button->Pressed = false;
            button->Invalidate();
        }
}

void TCommandBar::ShiftItems(int32_t shift) {
    if (shift == itemShift_) return;
    for (TControl* item : items_) item->SetLeft(item->Left() - itemShift_ + shift);
    itemShift_ = shift;
}

TControl* TCommandBar::FindItem(int32_t command) const {
    for (TControl* item : items_) {
        if (item->Tag() != command) continue;
        if (auto* button = dynamic_cast<TCommandBarButton*>(item); button && button->IsDropPart) continue;
        return item;
    }
    return nullptr;
}

TCommandBarButton* TCommandBar::FindDropPart(int32_t command) const {
    for (TControl* item : items_)
        if (auto* button = dynamic_cast<TCommandBarButton*>(item);
            button && button->IsDropPart && item->Tag() == command)
            return button;
    return nullptr;
}

// The button shows its pressed frame while the drop-down is open. The bar may be rebuilt by what the drop-down
// ran, so the button is looked up again afterwards rather than kept.
void TCommandBar::OpenDropDown(int32_t command, bool arrow) {
    const auto dropDown = Answers<TCommandBarServices>().dropDown;
    if (!dropDown) return;
    ClearBarHotState(this);  // no tooltip over the open menu
    TCommandBarButton* button = arrow ? FindDropPart(command) : dynamic_cast<TCommandBarButton*>(FindItem(command));
    if (!button) return;
    TCommandBarButton* main = arrow ? button->Partner : button;
    for (TCommandBarButton* part : {button, main})
        if (part) {
            part->DropDownOpen = true;
            part->Invalidate();
        }
    // The menu opens under the whole split button: from the main part's left edge.
    dropDown(command, main ? main : button);
    TCommandBarButton* again = arrow ? FindDropPart(command) : dynamic_cast<TCommandBarButton*>(FindItem(command));
    if (!again) return;
    for (TCommandBarButton* part : {again, arrow ? again->Partner : nullptr})
        if (part) {
            part->DropDownOpen = false;
            part->Pressed = false;
            part->Invalidate();
        }
}

void TCommandBar::Paint() {
    HDC dc = Canvas().RequireHandle();
    const int w = Width(), h = Height();
    FillRectColor(dc, RECT{0, 0, w, h}, CommandBarColor());
    const COLORREF edge = CommandBarEdgeColor();
    if (EdgeLines & beLeft) FillRectColor(dc, RECT{0, 0, 1, h}, edge);
    if (EdgeLines & beRight) FillRectColor(dc, RECT{w - 1, 0, w, h}, edge);
    // At the top a highlighted bar's strip takes the place of its top line.
    if ((EdgeLines & beTop) && (!Highlighted || !BandAtTop)) FillRectColor(dc, RECT{0, 0, w, 1}, edge);
    if ((EdgeLines & beBottom) && !PopupJoinsBar()) FillRectColor(dc, RECT{0, h - 1, w, h}, edge);
    if (Highlighted && !ToolbarsCustomizing()) {
        const int d = kHighlightStripDepth;
        const RECT strip = BandAtTop  ? RECT{1, 0, w - 1, d}
                           : Mirrored ? RECT{w - d, 1, w, h - 1}
                                      : RECT{0, 1, d, h - 1};
        FillRectColor(dc, strip, kHighlightStripColor);
    }
    if (BeingCustomized() && BandAtTop) {
        // The edge that sizes the bar is red, the other blue; the Help bar at the right end has no sizing edge.
        const COLORREF left = Mirrored ? kSizingEdgeColor : kFixedEdgeColor;
        const COLORREF right = Mirrored || BarNumber() == kHelpBar ? kFixedEdgeColor : kSizingEdgeColor;
        if (EdgeLines & beLeft) FillRectColor(dc, RECT{0, 0, kCustomEdgeWidth, h}, left);
        if (EdgeLines & beRight) FillRectColor(dc, RECT{w - kCustomEdgeWidth, 0, w, h}, right);
    } else if (BeingCustomized()) {
        // At a side what can be dragged is red: the edge towards the documents (the band's width) and the bottom
        // strip (the bar's rows); the top and the outer edge are blue.
        FillRectColor(dc, RECT{0, 1, w, 3}, kFixedEdgeColor);
        FillRectColor(dc, RECT{0, h - kRowGripHeight, w, h - 1}, kSizingEdgeColor);
        FillRectColor(dc, RECT{0, 1, kCustomEdgeWidth, h - 1}, Mirrored ? kSizingEdgeColor : kFixedEdgeColor);
        FillRectColor(dc, RECT{w - kCustomEdgeWidth, 1, w, h - 1}, Mirrored ? kFixedEdgeColor : kSizingEdgeColor);
    } else if (IsOverflowBar && !BandAtTop && OwnerBar && OwnerBar->BeingCustomized()) {
        // The edited bar's pop-up at a side: a double blue frame, it sizes nothing.
        for (int i = 0; i < 2; ++i) FrameRectColor(dc, RECT{i, i, w - i, h - i}, kFixedEdgeColor);
    }
    // The boxes that load the Format Brush are ringed twice just outside their edges while it is on.
    for (TControl* item : items_) {
        auto* box = dynamic_cast<TCommandBarComboBox*>(item);
        if (!box || !box->Visible() || !BarCommandBrushFramed(box->Command())) continue;
        for (int ring = 1; ring <= 2; ++ring)
            FrameRectColor(dc, RECT{box->Left() - ring, box->Top() - ring, box->Left() + box->Width() + ring,
                                    box->Top() + box->Height() + ring},
                           kBrushFrameColor);
    }
    // The personalisation wizard points at the toolbars: the band is framed in red, each bar drawing its share.
    if ((WizardBlinkFlags & wbToolbars) && !IsOverflowBar && Parent() && Parent() == MainCommandBand())
        DrawRedMarker(Parent(), this, dc);
    // The mark lies in the gap between items, which clip themselves out: only the bar's face is inverted.
    if (gMarkBar == this) {
        const RECT mark{gMark.left, gMark.top, gMark.right, gMark.bottom};
        InvertRect(dc, &mark);
    }
}

void SetBarDropMark(TCommandBar* bar, int32_t x, int32_t top) {
    const TRect next = bar ? TRect{x - kDropMarkWidth / 2, top, x - kDropMarkWidth / 2 + kDropMarkWidth,
                                   top + BarMetrics().buttonSize}
                           : TRect{};
    if (bar == gMarkBar && next == gMark) return;
    TCommandBar* before = gMarkBar;
    const TRect old = gMark;
    gMarkBar = bar;
    gMark = next;
    InvalidateMark(before, old);
    InvalidateMark(bar, next);
}

void SetBarDraggedItem(int32_t barNumber, int32_t listIndex) {
    gDraggedBar = barNumber;
    gDraggedIndex = listIndex;
}

TCommandBar* BarDropMarkOwner() {
    return gMarkBar;
}

TRect BarDropMarkRect() {
    return gMarkBar ? gMark : TRect{};
}

TBarDropPlace TCommandBar::FindDropPosition(int32_t x, int32_t y) const {
    TBarDropPlace place;
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return place;
    const TBarMetrics& m = BarMetrics();
    const int32_t step = m.buttonSize + m.buttonGap;
    const int32_t row = std::clamp((y - m.buttonGap) / step, 0, std::max(0, RowsUsed - 1));
    const int32_t rowTop = (IsOverflowBar && BandAtTop ? 0 : m.buttonGap + 1) + row * step;
    place.markTop = rowTop;
    int32_t best = INT32_MAX, left = 0, right = 0, index = -1;
    for (TControl* item : items_) {
        if (!item->Visible()) continue;
        int32_t itemIndex = -1, itemRight = item->Left() + item->Width();
        if (auto* button = dynamic_cast<TCommandBarButton*>(item)) {
            if (button->IsDropPart) continue;
            if (button->HasDropPart && button->Partner) itemRight = button->Partner->Left() + button->Partner->Width();
            itemIndex = button->ListIndex;
        } else if (auto* box = dynamic_cast<TCommandBarComboBox*>(item)) {
            itemIndex = box->ListIndex;
        }
        if (itemIndex < 0) continue;
        const int32_t middle = item->Top() + item->Height() / 2;
        if (std::clamp((middle - m.buttonGap) / step, 0, std::max(0, RowsUsed - 1)) != row) continue;
        const int32_t distance = x < item->Left() ? item->Left() - x : x >= itemRight ? x - itemRight + 1 : 0;
        if (distance >= best) continue;
        best = distance;
        left = item->Left();
        right = itemRight;
        index = itemIndex;
    }
    if (index < 0) {
        // A row without items: the entries wait on the pop-up (or there are none), and a drop goes before them.
        const TCommandBar* overflow = overflowForm_ ? overflowForm_->Bar : nullptr;
        int32_t first = static_cast<int32_t>(start_);
        for (TControl* item : overflow ? overflow->Items() : std::vector<TControl*>{})
            if (auto* button = dynamic_cast<TCommandBarButton*>(item); button && button->ListIndex >= 0) {
                first = button->ListIndex;
                break;
            } else if (auto* box = dynamic_cast<TCommandBarComboBox*>(item); box && box->ListIndex >= 0) {
                first = box->ListIndex;
                break;
            }
        place.position = first;
        place.markX = m.buttonGap / 2 + 1;
        return place;
    }
    // After the item is the entry that follows it in the list: a drop there right after the item itself moves
    // nothing, which the acceptance can then see.
    if (x - left < right - x) {
        place.position = index;
        place.markX = left - m.buttonGap / 2;
    } else {
        place.position = index + 1;
        place.markX = right + m.buttonGap / 2;
    }
    return place;
}

bool TCommandBar::BeingCustomized() const {
    if (!Customisable || IsOverflowBar || BarNumber() < 0) return false;
    const auto customized = Answers<TCommandBarServices>().customizedBar;
    return customized && customized() == BarNumber();
}

bool TCommandBar::RowGripActive() const {
    return !BandAtTop && BeingCustomized() && HandleAllocated();
}

// The strip along the bottom, short of the side edges so that the band's own sizing edge keeps its corner.
bool TCommandBar::InRowGrip(int32_t x, int32_t y) const {
    return x >= kCustomEdgeWidth && x < Width() - kCustomEdgeWidth && y >= Height() - kRowGripHeight && y < Height();
}

int32_t TCommandBar::GetCursorAt(int32_t x, int32_t y) {
    if (resizingRows_ || (RowGripActive() && InRowGrip(x, y))) return kCursorVerticalSize;
    return TCustomControl::GetCursorAt(x, y);
}

// The rows a line at screen y stands for: the line sits 2 pixels above the bottom of its last row.
int32_t TCommandBar::RowsAtLine(int32_t lineY) const {
    const TBarMetrics& m = BarMetrics();
    const int32_t top = const_cast<TCommandBar*>(this)->ClientToScreen({0, 0}).y;
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(lineY - top - m.buttonGap) /
                                               (m.buttonSize + m.buttonGap)));
}

void TCommandBar::DrawRowLine(int32_t y) {
    const TPoint32 origin = ClientToScreen({0, 0});
    HDC dc = GetDC(nullptr);
    if (dc) {
        RECT line{origin.x, y, origin.x + Width(), y + kRowLineHeight};
        InvertRect(dc, &line);
        ReleaseDC(nullptr, dc);
    }
    rowLineShown_ = !rowLineShown_;
    rowLineY_ = y;
}

// The line goes and the capture is given back; the state is cleared first, so that losing the capture is no
// second end.
void TCommandBar::EndRowResize() {
    if (!resizingRows_) return;
    resizingRows_ = false;
    if (rowLineShown_) DrawRowLine(rowLineY_);
    ReleaseMouseCapture();
}

bool TCommandBar::HandleRowGrip(TMessage& m) {
    const int32_t x = PointX(m.lParam), y = PointY(m.lParam);
    const auto onGrip = [&] {
        const TEdgeSizing* sizing = EdgeSizingRecord();
        const bool onEdge = sizing && sizing->enabled && InSizingGrip(this, *sizing, x);
        return RowGripActive() && !onEdge && InRowGrip(x, y);
    };
    const auto setRows = Answers<TCommandBarServices>().setSideBarRows;
    switch (m.msg) {
        case WM_LBUTTONDOWN:
            if (resizingRows_ || !onGrip()) return false;
            gripOffset_ = Height() - y - kRowGripHeight;
            resizingRows_ = true;
            rowLineShown_ = false;
            DrawRowLine(ClientToScreen({0, 0}).y + Height() - kRowGripHeight);
            CaptureMouse(this);
            return true;
        case WM_MOUSEMOVE: {
            if (!resizingRows_) {
                if (!RowGripActive()) return false;
                TCustomControl::Dispatch(m);
                // The band's sizing edge keeps its own cursor.
                const TEdgeSizing* sizing = EdgeSizingRecord();
                if (sizing && sizing->enabled && (sizing->tracking || InSizingGrip(this, *sizing, x))) return true;
                if (const int32_t wanted = GetCursorAt(x, y); wanted != Cursor()) SetControlCursor(this, wanted);
                return true;
            }
            const TBarMetrics& bm = BarMetrics();
            const int32_t step = bm.buttonSize + bm.buttonGap;
            const auto rows = std::max<int32_t>(
                1, static_cast<int32_t>(std::nearbyint(static_cast<double>(y + gripOffset_ - bm.buttonGap) / step)));
            if (rows != RowsAtLine(rowLineY_)) {
                if (rowLineShown_) DrawRowLine(rowLineY_);
                DrawRowLine(ClientToScreen({0, 0}).y + bm.buttonGap + rows * step - kRowLineHeight);
            }
            return true;
        }
        case WM_LBUTTONUP: {
            if (!resizingRows_) return false;
            const int32_t rows = std::max(1, RowsAtLine(rowLineY_));
            EndRowResize();
            if (setRows) setRows(BarNumber(), rows);
            return true;
        }
        case WM_CANCELMODE:
            EndRowResize();
            return false;
        case WM_CAPTURECHANGED:
            if (resizingRows_ && reinterpret_cast<HWND>(m.lParam) != Handle()) EndRowResize();
            return false;
        case WM_LBUTTONDBLCLK:
            if (!onGrip()) return false;
            if (setRows) setRows(BarNumber(), RowsForContent());
            return true;
        default: return false;
    }
}
