// The document bar's window: buttons drawn by the bar itself, arranged by the bar's layout arithmetic.
#include "docwindow/panels/DocBar.h"

#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/bars/ShadeFace.h"
#include "dialogs/bars/ToolbarImages.h"
#include "dialogs/bars/WizardBlink.h"
#include "docwindow/panels/DocBarSelection.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/Hints.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/interaction/ControlCursor.h"
#include "framework/interaction/EdgeSizing.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/Brush.h"
#include "graphics/GdiScope.h"
#include "graphics/DibRoutines.h"
#include "graphics/DrawUtils.h"
#include "graphics/Font.h"
#include "graphics/Pen.h"

namespace {

TDocBar* gBar = nullptr;
TCanvas* gMeasure = nullptr;

constexpr TColorValue kModifiedCaption = RGB(255, 0, 0);
// The dashed border of a selected document's button, and the hot frames of the light and dark looks.
constexpr int32_t kSelectionBorder = 6;
constexpr TColorValue kLightHotFrame = 0xFF8080;
constexpr TColorValue kDarkHotFrame = 0xFFD0D0;
constexpr uint32_t kKeepExtensions = 0x80;
constexpr uint32_t kSortedButtons = 0x400;
constexpr uint32_t kStackedSideButtons = 0x800;  // side bars show plain buttons instead of turned ones
// The application's cursor table: north-south sizing, and "DragRmv" for a button dragged off to close.
constexpr int32_t kCursorVerticalSize = 3;
constexpr int32_t kCursorDragRemove = 40;
// The strip along a top or bottom bar's outer edge that drags the rows.
constexpr int32_t kRowStrip = 2;
constexpr UINT kFetchIconsMessage = WM_APP + 0x0DB1;
constexpr uint32_t kDragAndDropOption = 0x1;  // "&Drag && Drop" of the editing options' flags word

int32_t MeasureCaption(const std::string& text) {
    return gMeasure ? gMeasure->TextWidth(text) : static_cast<int32_t>(text.size()) * 6;
}

std::string WithoutExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

TDocBarMetrics ScaledMetrics() {
    TDocBarMetrics m;
    for (int32_t* v : {&m.rowHeight, &m.margin, &m.standardWidth, &m.narrowWidth, &m.largestWidth, &m.scrollWidth,
                       &m.captionRoom, &m.captionCut, &m.farAway, &m.columnWidth, &m.minWidth})
        *v = ScaleToScreenDpi(*v);
    return m;
}

int32_t Rows() {
    return std::clamp<int32_t>(Options().view.docBarRows, 1, 5);
}

constexpr int32_t kCloseMarkSize = 12, kCloseMarkInset = 2;
// The hint is asked for again while the pointer rests, so that it follows the pointer from button to button.
constexpr int32_t kButtonHintRenewMs = 100;
const char* const kCloseHint = "Close";
const char* const kMoreCaption = "More...";
// The bar fills its slot in the band less this on every side.
constexpr int32_t kSlotInset = 3;

TEmbeddedDocBarSizes EmbeddedSizes() {
    const TBarMetrics& m = BarMetrics();
    return {m.buttonSize, m.buttonGap};
}

int32_t IndexOfDoc(const std::vector<TDocBarEntry>& entries, const TDoc* doc) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].doc == doc) return static_cast<int32_t>(i);
    return -1;
}

bool MarkHolds(const TRect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool PlaceHolds(const TDocBarPlace& p, int32_t x, int32_t y) {
    return p.shown && x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
}

// A scroll button's face: the band's scroll picture for its direction at the toolbar image size (less where the
// button is smaller), greyed when it cannot scroll.
void DrawScrollPicture(HDC dc, const TDocBarPlace& p, int32_t picture, bool enabled) {
    const int32_t size = std::min({BarMetrics().imageSize, p.width - 2, p.height - 2});
    const int32_t x = p.x + (p.width - size) / 2, y = p.y + (p.height - size) / 2;
    const COLORREF background = GetPixel(dc, p.x + 1, p.y + 1);
    if (DrawCommandPicture(dc, picture, x, y, size) && !enabled) GreyToolbarPicture(dc, x, y, size, background);
}

}  // namespace

const TClassInfo& TDocBar::StaticClass() {
    static const TClassInfo info("TDocBar", &TCustomControl::StaticClass(), ClassCreator<TDocBar>());
    return info;
}

TDocBar::TDocBar(TComponent* owner) : TCustomControl(owner), m_(ScaledMetrics()) {
    SetTag(kCmdDocumentBar);
    SetVisible(false);
    SetAlign(alBottom);
    SetHeight(DocBarThickness(1, m_));
}

TDocBar::~TDocBar() {
    if (gBar == this) gBar = nullptr;
    // The slot and the pop-up's bar are not touched: they may be on their way out, taking this bar with them.
    if (partner_ && partner_->partner_ == this) partner_->partner_ = nullptr;
}

void TDocBar::Embed(TCommandBar* slot, int32_t rows) {
    if (!slot) return;
    if (slot_ != slot) {
        if (slot_) slot_->OnResized = nullptr;
        slot_ = slot;
        SetAlign(alNone);
        SetParent(slot);
        slot->OnResized = [this] { FitToSlot(); };
    }
    slotRows_ = std::max(1, rows);
    Rebuild();
}

void TDocBar::Dock(TWinControl& host, TAlign align) {
    if (slot_) {
        slot_->OnResized = nullptr;
        if (slot_->OverflowShown()) slot_->CloseOverflow();
        if (TCommandBar* popup = slot_->OverflowBar()) popup->SetHeight(0);
        slot_ = nullptr;
    }
    if (partner_) {
        partner_->entries_.clear();
        partner_->arrangement_ = {};
        partner_->SetVisible(false);
    }
    if (Parent() != &host) SetParent(&host);
    SetAlign(align);
    Rebuild();
}

void TDocBar::FitToSlot() {
    if (!slot_) return;
    const int32_t w = std::max(0, slot_->Width() - 2 * kSlotInset), h = std::max(0, slot_->Height() - 2 * kSlotInset);
    if (Left() == kSlotInset && Top() == kSlotInset && Width() == w && Height() == h) return;
    Rebuild();
}

// The first documents, as many as the slot's lines hold, stay in the band; the next go to the pop-up's bar, made
// on first need, which ends in "More..." when it cannot hold the rest either.
void TDocBar::RebuildEmbedded() {
    TDoc* active = nullptr;
    if (selected_ >= 0) active = entries_[static_cast<size_t>(selected_)].doc;
    const TEmbeddedDocBarSizes sizes = EmbeddedSizes();
    const int32_t w = std::max(0, slot_->Width() - 2 * kSlotInset), h = std::max(0, slot_->Height() - 2 * kSlotInset);
    SetBounds(kSlotInset, kSlotInset, w, h);
    embeddedPerLine_ = EmbeddedDocBarPerLine(w, m_);
    topFlush_ = false;
    moreWanted_ = false;
    const int32_t count = static_cast<int32_t>(all_.size());
    // A slot not laid out yet shows nothing and sends nothing to the pop-up.
    const int32_t kept = w > 0 && h > 0 ? EmbeddedDocBarCapacity(slotRows_, embeddedPerLine_, count) : count;
    entries_.assign(all_.begin(), all_.begin() + kept);
    firstIndex_ = 0;
    TCommandBar* popup = slot_->OverflowBar();
    const int32_t rest = count - kept;
    if (rest <= 0 || !popup) {
        if (partner_) {
            partner_->entries_.clear();
            partner_->arrangement_ = {};
            partner_->SetVisible(false);
        }
        if (popup) popup->SetHeight(0);
        if (slot_->OverflowShown()) slot_->CloseOverflow();
    } else {
        if (!partner_) {
            partner_ = new TDocBar(popup);
            partner_->isOverflow_ = true;
            partner_->partner_ = this;
            partner_->SetAlign(alNone);
            partner_->SetParent(popup);
        }
        popup->Hosted = partner_;
        TDocBar& o = *partner_;
        o.topFlush_ = slot_->BandAtTop;
        int32_t perLine = embeddedPerLine_, width = w;
        // At a side a long rest gets a pop-up twice as wide, while that stays within a third of the screen.
        if (!slot_->BandAtTop && rest >= 2 * kept && width < ScreenWidth() / 3) {
            perLine *= 2;
            width *= 2;
        }
        const int32_t taken = EmbeddedOverflowCapacity(rest, perLine, ScreenHeight(), sizes);
        o.entries_.assign(all_.begin() + kept, all_.begin() + kept + taken);
        o.firstIndex_ = kept;
        o.embeddedPerLine_ = perLine;
        o.moreWanted_ = kept + taken < count;
        o.selected_ = IndexOfDoc(o.entries_, active);
        o.hover_index_ = -1;
        o.pressed_ = -1;
        const int32_t height =
            EmbeddedDocBarHeight(ArrangeEmbeddedDocBar(taken, width, perLine, o.topFlush_, o.moreWanted_, sizes),
                                 o.topFlush_, sizes);
        o.SetBounds(kSlotInset, o.topFlush_ ? 0 : kSlotInset, width, height);
        o.SetVisible(true);
        o.Arrange(false);
        popup->SetBounds(0, 0, width + 2 * kSlotInset, height + (o.topFlush_ ? 1 : 2) * kSlotInset);
        // An open pop-up is placed anew for its new size.
        if (slot_->OverflowShown()) {
            slot_->CloseOverflow();
            slot_->ShowOverflow();
        }
    }
    selected_ = IndexOfDoc(entries_, active);
    Arrange(true);
}

void TDocBar::CreateWindowHandle(const TWindowParams& params) {
    TCustomControl::CreateWindowHandle(params);
    if (!HandleAllocated() || registered_) return;
    dropTarget_ = NewDocBarDropTarget(*this);
    // Without OLE on this thread the bar takes no drops; everything else works.
    registered_ = SUCCEEDED(RegisterDragDrop(Handle(), dropTarget_));
    if (!registered_) {
        dropTarget_->Release();
        dropTarget_ = nullptr;
    }
}

void TDocBar::DestroyWindowHandle() {
    if (registered_ && HandleAllocated()) RevokeDragDrop(Handle());
    registered_ = false;
    if (dropTarget_) dropTarget_->Release();
    dropTarget_ = nullptr;
    if (timerSet_ && HandleAllocated()) KillTimer(Handle(), kDocBarHoverTimer);
    timerSet_ = false;
    TCustomControl::DestroyWindowHandle();
}

void TDocBar::SyncHoverTimer() {
    if (!HandleAllocated()) return;
    if (timerSet_) KillTimer(Handle(), kDocBarHoverTimer);
    timerSet_ = hover_.TimerRunning() && SetTimer(Handle(), kDocBarHoverTimer, kDocBarHoverMs, nullptr) != 0;
}

uint32_t TDocBar::DragEnterAt(uint32_t keys, int32_t x, int32_t y, uint32_t allowed) {
    hover_.Enter(allowed);
    return DragOverAt(keys, x, y);
}

uint32_t TDocBar::DragOverAt(uint32_t keys, int32_t x, int32_t y) {
    const bool on = (Options().optionFlags & kDragAndDropOption) != 0;
    POINT p{x, y};
    if (HandleAllocated()) ::ScreenToClient(Handle(), &p);
    const int32_t i = ButtonAt(p.x, p.y);
    TDoc* under = i >= 0 ? entries_[static_cast<size_t>(i)].doc : nullptr;
    if (on) {
        const bool wasRunning = hover_.TimerRunning();
        TDoc* before = hover_.DragOverDoc();
        hover_.Over(under, selected_ >= 0 ? entries_[static_cast<size_t>(selected_)].doc : nullptr);
        if (before != hover_.DragOverDoc() || wasRunning != hover_.TimerRunning()) SyncHoverTimer();
    }
    return hover_.Effect(keys, on, under != nullptr);
}

void TDocBar::DragLeft() {
    hover_.Leave();
    SyncHoverTimer();
}

void TDocBar::Dropped() {
    hover_.Leave();
    SyncHoverTimer();
    // Nothing is inserted from a drop on the bar, files no more than other data: the way to do it is explained.
    MsgBoxQueued(kDocBarDropNotice, mkInformation, mbOK);
}

TRect TDocBar::CloseMarkRect() const {
    return pressed_ >= 0 ? TRect{} : CloseMarkRectOf(hover_index_);
}

TRect TDocBar::CloseMarkRectOf(int32_t i) const {
    if (i < 0 || i >= static_cast<int32_t>(arrangement_.buttons.size())) return {};
    const TDocBarPlace& p = arrangement_.buttons[static_cast<size_t>(i)];
    if (!p.shown) return {};
    const int32_t size = ScaleToScreenDpi(kCloseMarkSize), inset = ScaleToScreenDpi(kCloseMarkInset);
    const int32_t right = p.x + p.width - inset;
    // A turned button's top-right corner lies at its bottom.
    if (IsTurned()) return {right - size, p.y + p.height - inset - size, right, p.y + p.height - inset};
    return {right - size, p.y + inset, right, p.y + inset + size};
}

// The Close mark's document goes: made active first when it is not, then closed with its close query.
void TDocBar::CloseHovered() {
    const int32_t i = hover_index_;
    hover_index_ = -1;
    Invalidate();
    if (i < 0 || i >= static_cast<int32_t>(entries_.size())) return;
    TDoc* doc = entries_[static_cast<size_t>(i)].doc;
    if (i != selected_ && Answers<TDocBarServices>().activateDoc) Answers<TDocBarServices>().activateDoc(doc);
    RunBarCommand(kCmdCloseActiveDocument);
}

// The buttons are painted, not controls: the bar names what is under the pointer, the Close mark or the full
// path of the button's document.
void TDocBar::HintShow(TMessage& m) {
    auto* info = reinterpret_cast<THintInfo*>(m.lParam);
    m.result = 1;
    if (!info) return;
    info->ReshowTimeout = kButtonHintRenewMs;
    const int32_t x = info->CursorPos.x, y = info->CursorPos.y;
    const int32_t i = ButtonAt(x, y);
    std::string text;
    intptr_t data = 0;
    if (i >= 0 && i == hover_index_ && MarkHolds(CloseMarkRect(), x, y)) {
        text = kCloseHint;
        data = -1;
    } else if (i >= 0) {
        text = entries_[static_cast<size_t>(i)].path;
        data = i + 1;
    }
    info->HintStr = CodePageToWide(text, CP_ACP);
    if (info->HintStr.empty()) return;
    info->HintData = reinterpret_cast<void*>(data);
    m.result = 0;
}

void TDocBar::CheckHover() {
    if (hover_index_ < 0 || !HandleAllocated()) return;
    POINT p{};
    GetCursorPos(&p);
    ::ScreenToClient(Handle(), &p);
    if (ButtonAt(p.x, p.y) == hover_index_) return;
    hover_index_ = -1;
    Invalidate();
}

bool TDocBar::Vertical() const {
    return !slot_ && !isOverflow_ && (Align() == alLeft || Align() == alRight);
}

bool TDocBar::IsTurned() const {
    return Vertical() && !(Options().viewFlags & kStackedSideButtons);
}

HICON__* TDocBar::ButtonIcon(int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(entries_.size()) || entries_[static_cast<size_t>(i)].picture) return nullptr;
    return icons_.IconFor(entries_[static_cast<size_t>(i)].path);
}

bool TDocBar::InRowStrip(int32_t x, int32_t y) const {
    if (slot_ || isOverflow_ || x < 0 || x >= Width()) return false;
    if (Align() == alTop) return y >= Height() - kRowStrip && y < Height();
    if (Align() == alBottom) return y >= 0 && y < kRowStrip;
    return false;
}

// A side bar's inner edge sizes it: a turned bar snaps to whole columns and keeps their count in the rows, a bar
// of plain buttons keeps its width.
void TDocBar::SetUpEdgeSizing() {
    if (!Vertical()) {
        if (TEdgeSizing* sizing = EdgeSizingRecord()) {
            if (sizing->tracking) AbandonEdgeSizing(this, *sizing);
            sizing->enabled = 0;
        }
        return;
    }
    TEdgeSizing& sizing = GetEdgeSizing();
    sizing.enabled = 1;
    sizing.side = 0;
    sizing.minWidth = IsTurned() ? 0 : m_.minWidth;
    sizing.maxWidth = std::max(sizing.minWidth, ScreenWidth() / 3);
    // Set once: applying a width arranges the bar, which comes back here.
    if (sizing.onApplyWidth) return;
    sizing.onAdjustWidth = [this](TControl*, int32_t& width) {
        if (IsTurned()) width = DocBarThickness(TurnedDocBarColumnsOfWidth(width, m_), m_);
    };
    sizing.onApplyWidth = [this](TControl*, int32_t& width) {
        if (IsTurned()) Options().view.docBarRows = TurnedDocBarColumnsOfWidth(width, m_);
        else Options().view.docBarWidth = width;
        Arrange(true);
    };
}

void TDocBar::Rebuild() {
    if (isOverflow_ && partner_) return partner_->Rebuild();
    all_.clear();
    TDoc* active = nullptr;
    if (Answers<TDocBarServices>().listDocs) Answers<TDocBarServices>().listDocs(all_, active);
    if (!(Options().viewFlags & kKeepExtensions))
        for (TDocBarEntry& e : all_) e.caption = WithoutExtension(e.caption);
    pressed_ = -1;
    reordering_ = false;
    if (slot_) {
        entries_ = all_;
        selected_ = IndexOfDoc(entries_, active);
        RebuildEmbedded();
        return;
    }
    entries_ = all_;
    firstIndex_ = 0;
    selected_ = IndexOfDoc(entries_, active);
    Arrange(true);
}

void TDocBar::Arrange(bool ensureVisible) {
    const int32_t count = static_cast<int32_t>(entries_.size());
    if (slot_ || isOverflow_) {
        arrangement_ = ArrangeEmbeddedDocBar(Width() > 0 ? count : 0, Width(), embeddedPerLine_, topFlush_,
                                             moreWanted_, EmbeddedSizes());
        Invalidate();
        return;
    }
    const int32_t rows = Rows();
    SetUpEdgeSizing();
    if (IsTurned()) {
        const int32_t thickness = DocBarThickness(rows, m_);
        if (Width() != thickness) SetWidth(thickness);
        arrangement_ = ArrangeTurnedDocBar(count, Height(), rows, firstShown_, selected_, ensureVisible,
                                           Align() == alRight, m_);
        firstShown_ = arrangement_.firstShown;
    } else if (Vertical()) {
        const int32_t wanted = Options().view.docBarWidth;
        if (wanted >= m_.minWidth && Width() != wanted) SetWidth(wanted);
        arrangement_ = ArrangeStackedDocBar(count, Width(), Height(), firstShown_, selected_, ensureVisible,
                                            Align() == alLeft, m_);
        firstShown_ = arrangement_.firstShown;
    } else {
        const int32_t thickness = DocBarThickness(rows, m_);
        // A bottom bar grows upwards: kept at its bottom edge it stays above what lies below it (the status bar).
        if (Height() != thickness && Align() == alBottom)
            SetBounds(Left(), Top() + Height() - thickness, Width(), thickness);
        else if (Height() != thickness)
            SetHeight(thickness);
        arrangement_ = ArrangeHorizontalDocBar(count, Width(), rows, firstShown_, selected_, ensureVisible, m_);
        firstShown_ = arrangement_.firstShown;
    }
    Invalidate();
}

void TDocBar::RefreshStates() {
    if (isOverflow_ && partner_) return partner_->RefreshStates();
    std::vector<TDocBarEntry> now;
    TDoc* active = nullptr;
    if (Answers<TDocBarServices>().listDocs) Answers<TDocBarServices>().listDocs(now, active);
    if (now.size() != all_.size()) {
        Rebuild();
        return;
    }
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i].doc != all_[i].doc || now[i].path != all_[i].path) {
            Rebuild();
            return;
        }
        all_[i].modified = now[i].modified;
        all_[i].picture = now[i].picture;
    }
    // This bar and, in the band, the pop-up's bar: captions turn red, the bank's picture follows its collecting, the
    // active button follows.
    for (TDocBar* bar : {this, slot_ ? partner_ : nullptr}) {
        if (!bar) continue;
        bool changed = false;
        for (size_t j = 0; j < bar->entries_.size(); ++j) {
            const size_t i = static_cast<size_t>(bar->firstIndex_) + j;
            if (i < now.size() && (now[i].modified != bar->entries_[j].modified ||
                                   now[i].picture != bar->entries_[j].picture)) {
                bar->entries_[j].modified = now[i].modified;
                bar->entries_[j].picture = now[i].picture;
                changed = true;
            }
        }
        const int32_t selected = IndexOfDoc(bar->entries_, active);
        if (selected != bar->selected_) {
            bar->selected_ = selected;
            bar->Arrange(true);
        } else if (changed) {
            bar->Invalidate();
        }
    }
}

void TDocBar::ScrollBy(int direction) {
    const int32_t count = static_cast<int32_t>(entries_.size());
    const int32_t page = Vertical() ? arrangement_.perLine : Rows() * arrangement_.perLine;
    firstShown_ = ScrollDocBar(firstShown_, count, page, direction);
    Arrange(false);
}

int32_t TDocBar::ButtonAt(int32_t x, int32_t y) const {
    for (size_t i = 0; i < arrangement_.buttons.size(); ++i) {
        const TDocBarPlace& p = arrangement_.buttons[i];
        if (p.shown && x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height) return static_cast<int32_t>(i);
    }
    return -1;
}

std::string TDocBar::ShownCaption(int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(entries_.size())) return {};
    Canvas().Font().SetColor(0);
    gMeasure = HandleAllocated() ? &Canvas() : nullptr;
    // The icon's place stays free before the caption.
    const int32_t width = FaceLength(arrangement_.buttons[static_cast<size_t>(i)]);
    std::string shown = FitDocBarCaption(entries_[static_cast<size_t>(i)].caption, width, &MeasureCaption, m_);
    gMeasure = nullptr;
    return shown;
}

void TDocBar::Click(int32_t i, TShiftState shift) {
    if (i < 0 || i >= static_cast<int32_t>(entries_.size())) return;
    const TDocBarServices& s = Answers<TDocBarServices>();
    if ((shift & (ssShift | ssCtrl)) && s.selectedDocs && s.setSelectedDocs) {
        std::vector<TDoc*> docs;
        for (const TDocBarEntry& e : Leader().all_) docs.push_back(e.doc);
        std::vector<TDoc*> chosen = s.selectedDocs();
        TDoc* active = nullptr;
        for (TDocBar* bar : {this, partner_})
            if (bar && bar->selected_ >= 0) active = bar->entries_[static_cast<size_t>(bar->selected_)].doc;
        SelectDocsByClick(chosen, docs, active, entries_[static_cast<size_t>(i)].doc,
                          (shift & ssShift) ? dbcShift : dbcCtrl);
        s.setSelectedDocs(chosen);
    }
    if (s.activateDoc) s.activateDoc(entries_[static_cast<size_t>(i)].doc);
    RefreshStates();
}

void TDocBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button == mbRight) {
        // A right click during a drag cancels it.
        EndDrags();
        return;
    }
    if (button != mbLeft) return;
    if (InRowStrip(x, y)) {
        // The outer edge: a double click hides the bar, a drag sets its rows.
        if (shift & ssDouble) {
            RunBarCommand(kCmdDocumentBar);
            return;
        }
        rowDrag_ = true;
        rowDragStartRows_ = Rows();
        const TPoint32 origin = ClientToScreen({0, 0});
        rowDragAnchor_ = Align() == alTop ? origin.y : origin.y + Height();
        SetControlCursor(this, kCursorVerticalSize);
        return;
    }
    const TDocBarArrangement& a = arrangement_;
    if (a.scrollButtons) {
        if (PlaceHolds(a.prev, x, y)) {
            if (a.prevEnabled) ScrollBy(-1);
            return;
        }
        if (PlaceHolds(a.next, x, y)) {
            if (a.nextEnabled) ScrollBy(1);
            return;
        }
    }
    if (PlaceHolds(a.more, x, y)) {
        morePressed_ = true;
        return;
    }
    const int32_t i = ButtonAt(x, y);
    if (i < 0) return;
    // A hint shown over the bar can take the hover away without a move; the press puts it back.
    if (i != hover_index_) {
        hover_index_ = i;
        Invalidate();
    }
    if (MarkHolds(CloseMarkRect(), x, y)) {
        closePressed_ = true;
        return;
    }
    if (shift & ssDouble) {
        // A double click saves the document.
        if (Answers<TDocBarServices>().activateDoc) Answers<TDocBarServices>().activateDoc(entries_[static_cast<size_t>(i)].doc);
        RunBarCommand(kCmdSaveDocument);
        pressed_ = -1;
        return;
    }
    pressed_ = i;
    pressX_ = x;
    pressY_ = y;
    reordering_ = false;
}

// The rows follow the pointer's distance from the long edge that stays put.
void TDocBar::RowDragTo(int32_t x, int32_t y) {
    const int32_t at = ClientToScreen({x, y}).y;
    const int32_t distance = Align() == alTop ? at - rowDragAnchor_ : rowDragAnchor_ - at;
    const int32_t rows = DocBarRowsOfDistance(distance, m_);
    if (rows == Rows()) return;
    Options().view.docBarRows = rows;
    Arrange(true);
}

void TDocBar::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    if (rowDrag_) {
        RowDragTo(x, y);
        return;
    }
    const int32_t hovered = ButtonAt(x, y);
    if (hovered != hover_index_) {
        hover_index_ = hovered;
        Invalidate();
    }
    if (pressed_ < 0 || !(shift & ssLeft)) {
        if (pressed_ < 0 && !Vertical() && !slot_ && !isOverflow_) {
            const int32_t wanted = InRowStrip(x, y) ? kCursorVerticalSize : kCursorNone;
            if (wanted != Cursor()) SetControlCursor(this, wanted);
        }
        return;
    }
    if (std::abs(x - pressX_) > 4 || std::abs(y - pressY_) > 4) reordering_ = true;
    if (reordering_) ShowDropFeedback(x, y);
}

TDocBar::TDropTarget TDocBar::FindDropTarget(int32_t x, int32_t y) {
    TDropTarget t;
    const TPoint32 at = ClientToScreen({x, y});
    bool farAway = true;
    // In the band the other bar of the pair takes drops too while its pop-up shows.
    TDocBar* other = (slot_ || isOverflow_) && partner_ && partner_->HandleAllocated() &&
                             IsWindowVisible(partner_->Handle())
                         ? partner_
                         : nullptr;
    for (TDocBar* bar : {this, other}) {
        if (!bar) continue;
        const TPoint32 origin = bar->ClientToScreen({0, 0});
        const int32_t bx = at.x - origin.x, by = at.y - origin.y;
        const TDocBarDragZone zone = DocBarDragZone(bx, by, 0, 0, bar->Width(), bar->Height(), m_);
        if (zone != dzFarAway) farAway = false;
        if (zone != dzInside || t.bar) continue;
        t.bar = bar;
        const bool embedded = bar->slot_ || bar->isOverflow_;
        const int32_t length = bar->arrangement_.vertical ? bar->Height() : bar->Width();
        t.place = FindDocBarDropPlace(bar->arrangement_, bx, by, length, embedded ? m_.margin : 0);
    }
    t.farAway = farAway && !t.bar;
    return t;
}

// Outside the bars: no mark, and the cursor says whether a release closes the document; inside: the mark shows
// where the button would go, unless the buttons are sorted or it would stay where it is.
void TDocBar::ShowDropFeedback(int32_t x, int32_t y) {
    const TDropTarget t = FindDropTarget(x, y);
    const int32_t source = pressed_ + firstIndex_;
    int32_t cursor = t.farAway ? kCursorDragRemove : kCursorNoDrop;
    const TDocBarDropPlace* mark = nullptr;
    if (t.bar && t.place.index >= 0 && !(Options().viewFlags & kSortedButtons)) {
        const int32_t to = t.place.index + t.bar->firstIndex_;
        if (to != source && to != source + 1) {
            cursor = kCursorTextDrag;
            mark = &t.place;
        }
    }
    for (TDocBar* bar : {this, partner_})
        if (bar) bar->SetDropMark(bar == t.bar ? mark : nullptr);
    SetControlCursor(this, cursor);
}

void TDocBar::SetDropMark(const TDocBarDropPlace* place) {
    const TDocBarDropPlace next = place ? *place : TDocBarDropPlace{};
    if (next == dropMark_) return;
    dropMark_ = next;
    Invalidate();
}

// Every drag ends without a change: a row drag gives the rows back, a reordering drag takes its mark away.
void TDocBar::EndDrags() {
    const bool dragging = reordering_ || rowDrag_;
    if (rowDrag_) {
        rowDrag_ = false;
        if (Rows() != rowDragStartRows_) {
            Options().view.docBarRows = rowDragStartRows_;
            Arrange(true);
        }
    }
    pressed_ = -1;
    reordering_ = false;
    closePressed_ = false;
    morePressed_ = false;
    for (TDocBar* bar : {this, partner_})
        if (bar) bar->SetDropMark(nullptr);
    if (dragging) {
        SetControlCursor(this, kCursorArrow);
        SetCursor(kCursorNone);
    }
}

void TDocBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (rowDrag_) {
        if (button != mbLeft) return;
        rowDrag_ = false;
        SetControlCursor(this, kCursorArrow);
        SetCursor(kCursorNone);
        return;
    }
    if (button == mbLeft && morePressed_) {
        morePressed_ = false;
        if (!PlaceHolds(arrangement_.more, x, y)) return;
        // The pop-up goes before the list of every document opens.
        if (partner_ && partner_->slot_ && partner_->slot_->OverflowShown()) partner_->slot_->CloseOverflow();
        RunBarCommand(kCmdActivateDocument);
        return;
    }
    if (button == mbLeft && closePressed_) {
        closePressed_ = false;
        if (MarkHolds(CloseMarkRect(), x, y)) CloseHovered();
        return;
    }
    if (button != mbLeft || pressed_ < 0) return;
    const int32_t from = pressed_;
    if (!reordering_) {
        pressed_ = -1;
        if (ButtonAt(x, y) == from) Click(from, shift);
        return;
    }
    const TDropTarget target = FindDropTarget(x, y);
    EndDrags();
    TDoc* doc = entries_[static_cast<size_t>(from)].doc;
    if (target.farAway) {
        // Dragged away from the bar: the document closes, with its close query.
        if (Answers<TDocBarServices>().activateDoc) Answers<TDocBarServices>().activateDoc(doc);
        RunBarCommand(kCmdCloseActiveDocument);
        return;
    }
    if (!target.bar || target.place.index < 0 || (Options().viewFlags & kSortedButtons)) return;
    const int32_t source = from + firstIndex_, to = target.place.index + target.bar->firstIndex_;
    if (to == source || to == source + 1) return;
    if (Answers<TDocBarServices>().moveDoc) Answers<TDocBarServices>().moveDoc(source, to);
    Rebuild();
}

void TDocBar::Dispatch(TMessage& m) {
    static const UINT centre = RegisterWindowMessageA(kDocBarButtonCentreMessage);
    if (m.msg == centre && centre != 0) {
        m.result = -1;
        // lParam 2: the centre of "More...".
        if (m.lParam == 2) {
            const TDocBarPlace& more = arrangement_.more;
            if (more.shown) m.result = MAKELONG(more.x + more.width / 2, more.y + more.height / 2);
            return;
        }
        const auto i = static_cast<size_t>(m.wParam);
        if (i < arrangement_.buttons.size() && arrangement_.buttons[i].shown) {
            const TDocBarPlace& p = arrangement_.buttons[i];
            const TRect mark = CloseMarkRectOf(static_cast<int32_t>(i));
            const bool down = arrangement_.vertical;
            if (m.lParam == 1) m.result = MAKELONG((mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2);
            else if (m.lParam == 3 && down) m.result = MAKELONG(p.x + p.width / 2, p.y + p.height - 4);
            else if (m.lParam == 3) m.result = MAKELONG(p.x + p.width - 4, p.y + p.height / 2);
            else if (m.lParam == 4 && down) m.result = MAKELONG(p.x + p.width / 2, p.y + 4);
            else if (m.lParam == 4) m.result = MAKELONG(p.x + 4, p.y + p.height / 2);
            else m.result = MAKELONG(p.x + p.width / 2, p.y + p.height / 2);
        }
        return;
    }
    if (m.msg == WM_ERASEBKGND) {
        m.result = 1;
        return;
    }
    if (m.msg == WM_TIMER && m.wParam == kDocBarHoverTimer) {
        TDoc* doc = hover_.Fire();
        SyncHoverTimer();
        const TDocBarServices& s = Answers<TDocBarServices>();
        if (doc && s.activateDocQuietly) s.activateDocQuietly(doc);
        m.result = 0;
        return;
    }
    if (m.msg == WM_MOUSELEAVE) hover_index_ = -1;
    if (m.msg == WM_CANCELMODE) EndDrags();
    if (m.msg == kFetchIconsMessage) {
        iconsAsked_ = false;
        for (size_t i = 0; i < entries_.size(); ++i) ButtonIcon(static_cast<int32_t>(i));
        Invalidate();
        return;
    }
    if (m.msg == FM_HINTSHOW) {
        HintShow(m);
        return;
    }
    if (m.msg == WM_SIZE) {
        TCustomControl::Dispatch(m);
        Arrange(false);
        return;
    }
    if (m.msg == WM_CONTEXTMENU) {
        if (Answers<TDocBarServices>().showMenu)
            Answers<TDocBarServices>().showMenu(static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam)));
        m.result = 0;
        return;
    }
    TCustomControl::Dispatch(m);
}

int32_t TDocBar::FaceLength(const TDocBarPlace& p) const {
    return IsTurned() ? p.height : p.width;
}

// A button's face as a horizontal strip in r: the file's icon (or a page mark where the shell has none) and the
// caption after it, red while the document is modified, drawn on white and shaded as a command bar button is: the
// active document's button is down, a selected document's button has the dashed selection border. Then the frame,
// the hot frame while the pointer is over it.
void TDocBar::DrawFace(TCanvas& c, size_t i, const TRect& r, bool picked) {
    const TToolbarLook look = CurrentToolbarLook();
    const TRect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    const int32_t w = inner.right - inner.left, h = inner.bottom - inner.top;
    if (w <= 0 || h <= 0) return;
    uint32_t* bits = nullptr;
    TGdiObject<HBITMAP> face(NewPixelSection(w, h, &bits));
    TMemoryDC work(c.Handle());
    if (!face || !bits || !work) return;
    {
        TSelection selected(work, face);
        TCanvas canvas;
        canvas.AttachContext(work);
        canvas.AssignFont(&c.Font());
        DrawFaceContent(canvas, i, w, h, r.bottom - r.top);
        canvas.AttachContext(nullptr);
        GdiFlush();
        TFaceShade shade;
        shade.width = w;
        shade.height = h;
        shade.downState = static_cast<int32_t>(i) == selected_ ? 1 : 0;
        shade.selectionBorder = picked ? ScaleToScreenDpi(kSelectionBorder) : 0;
        shade.halfDarkLift = picked;
        shade.iconBrightness = BarIconBrightness();
        shade.background = ResolveColor(look.background);
        shade.dark = look.dark;
        ShadeFace(bits, shade);
        BitBlt(c.Handle(), inner.left, inner.top, w, h, work, 0, 0, SRCCOPY);
    }
    c.Brush().SetStyle(bsSolid);
    const bool hot = static_cast<int32_t>(i) == hover_index_;
    c.Brush().SetColor(hot ? (look.dark ? kDarkHotFrame : kLightHotFrame) : kColorBtnShadow);
    c.FrameRect(inner);
}

// The icon and the caption on white, in a w × h face of a button height high.
void TDocBar::DrawFaceContent(TCanvas& c, size_t i, int32_t w, int32_t h, int32_t height) {
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(RGB(255, 255, 255));
    c.FillRect({0, 0, w, h});
    // Laid out in the button's own coordinates, one pixel in from the face's.
    const int32_t s = ScaleToScreenDpi(16), k = (height - s) / 2;
    const int32_t left = k - 1, top = k - 1;
    HICON__* icon = nullptr;
    if (!entries_[i].picture && !icons_.Cached(entries_[i].path, icon)) AskIconsLater();
    // The Derodi Zori shows its picture; without the picture strip it gets the page mark.
    if (entries_[i].picture && DrawCommandPicture(c.Handle(), entries_[i].picture, left, top, s)) {
        // drawn
    } else if (icon) {
        DrawIconEx(c.Handle(), left, top, icon, s, s, 0, nullptr, DI_NORMAL);
    } else {
        c.Brush().SetColor(RGB(255, 255, 255));
        const TRect page{left + 2, top, left + s - 2, top + s};
        c.FillRect(page);
        c.Brush().SetColor(RGB(90, 110, 160));
        c.FrameRect(page);
    }
    const std::string caption = ShownCaption(static_cast<int32_t>(i));
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(entries_[i].modified ? kModifiedCaption : RGB(0, 0, 0));
    c.TextOut(2 * k + s - 1, (height - c.TextHeight("A")) / 2 - 1, caption);
}

// A turned button's face is drawn lying down beside the bar, then copied in turned a quarter clockwise, pixel by
// pixel, so that its caption reads downwards.
void TDocBar::PaintButton(TCanvas& c, size_t i, const TDocBarPlace& p, bool picked) {
    if (!IsTurned()) {
        DrawFace(c, i, {p.x, p.y, p.x + p.width, p.y + p.height}, picked);
        return;
    }
    const int32_t length = p.height, thickness = p.width;
    if (length <= 0 || thickness <= 0) return;
    BITMAPINFO lying{};
    lying.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    lying.bmiHeader.biWidth = length;
    lying.bmiHeader.biHeight = -thickness;
    lying.bmiHeader.biPlanes = 1;
    lying.bmiHeader.biBitCount = 32;
    lying.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC target = c.Handle();
    TMemoryDC scratchDc(target);
    TGdiObject<HBITMAP> face(scratchDc ? CreateDIBSection(target, &lying, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr);
    if (!face || !bits) return;
    {
        TSelection selected(scratchDc, face);
        TCanvas scratch;
        scratch.AttachContext(scratchDc);
        scratch.AssignFont(&c.Font());
        scratch.Brush().SetStyle(bsSolid);
        scratch.Brush().SetColor(RGB(255, 255, 255));
        scratch.FillRect({0, 0, length, thickness});
        DrawFace(scratch, i, {0, 0, length, thickness}, picked);
        scratch.AttachContext(nullptr);
    }
    GdiFlush();
    std::vector<uint32_t> standing(static_cast<size_t>(length) * static_cast<size_t>(thickness));
    const auto* from = static_cast<const uint32_t*>(bits);
    for (int32_t y = 0; y < thickness; ++y)
        for (int32_t x = 0; x < length; ++x)
            standing[static_cast<size_t>(x) * static_cast<size_t>(thickness) + static_cast<size_t>(thickness - 1 - y)] =
                from[static_cast<size_t>(y) * static_cast<size_t>(length) + static_cast<size_t>(x)];
    BITMAPINFO upright = lying;
    upright.bmiHeader.biWidth = thickness;
    upright.bmiHeader.biHeight = -length;
    SetDIBitsToDevice(target, p.x, p.y, static_cast<DWORD>(thickness), static_cast<DWORD>(length), 0, 0, 0,
                      static_cast<UINT>(length), standing.data(), &upright, DIB_RGB_COLORS);
}

void TDocBar::AskIconsLater() {
    if (!iconsAsked_ && HandleAllocated()) iconsAsked_ = PostMessageW(Handle(), kFetchIconsMessage, 0, 0) != 0;
}

void TDocBar::Paint() {
    TCanvas& c = Canvas();
    const TToolbarLook look = CurrentToolbarLook();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(look.barColor);
    c.FillRect({0, 0, Width(), Height()});
    // Docked, lines part the bar from what lies above it and beside it; in the band the bar is part of the toolbars.
    if (!slot_ && !isOverflow_) {
        c.Pen().SetColor(kColorBtnShadow);
        c.MoveTo(0, 0);
        c.LineTo(Width(), 0);
        if (Left() > 0) {
            c.MoveTo(0, 0);
            c.LineTo(0, Height());
        }
        if (Align() == alLeft) {
            c.MoveTo(Width() - 1, 0);
            c.LineTo(Width() - 1, Height());
        }
    }
    std::vector<TDoc*> chosen;
    if (Answers<TDocBarServices>().selectedDocs) chosen = Answers<TDocBarServices>().selectedDocs();
    for (size_t i = 0; i < arrangement_.buttons.size() && i < entries_.size(); ++i) {
        const TDocBarPlace& p = arrangement_.buttons[i];
        if (!p.shown) continue;
        PaintButton(c, i, p, std::find(chosen.begin(), chosen.end(), entries_[i].doc) != chosen.end());
    }
    if (const TDocBarPlace& more = arrangement_.more; more.shown) {
        const TRect r{more.x + 1, more.y + 1, more.x + more.width - 1, more.y + more.height - 1};
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(morePressed_ ? RGB(255, 224, 200) : look.barColor);
        c.FillRect(r);
        c.Brush().SetColor(kColorBtnShadow);
        c.FrameRect(r);
        c.Brush().SetStyle(bsClear);
        c.Font().SetColor(RGB(0, 0, 0));
        c.TextOut(more.x + (more.width - c.TextWidth(kMoreCaption)) / 2,
                  more.y + (more.height - c.TextHeight("A")) / 2, kMoreCaption);
    }
    // The hovered button's Close mark: its picture (else a cross) in a frame.
    if (const TRect x = CloseMarkRect(); x.right > x.left) {
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(look.barColor);
        c.FillRect(x);
        c.Brush().SetColor(kColorBtnShadow);
        c.FrameRect(x);
        if (!DrawCommandPicture(c.Handle(), kPictureSmallClose, x.left, x.top, x.right - x.left)) {
            c.Pen().SetColor(RGB(0, 0, 0));
            c.MoveTo(x.left + 3, x.top + 3);
            c.LineTo(x.right - 3, x.bottom - 3);
            c.MoveTo(x.right - 4, x.top + 3);
            c.LineTo(x.left + 2, x.bottom - 3);
        }
    }
    if (arrangement_.scrollButtons) {
        const bool down = arrangement_.vertical;
        for (const auto& [place, picture, enabled] :
             {std::tuple{arrangement_.prev, down ? kPictureScrollUp : kPictureScrollBack, arrangement_.prevEnabled},
              std::tuple{arrangement_.next, down ? kPictureScrollDown : kPictureScrollForward, arrangement_.nextEnabled}}) {
            c.Brush().SetStyle(bsSolid);
            c.Brush().SetColor(kColorBtnShadow);
            c.FrameRect({place.x, place.y, place.x + place.width, place.y + place.height});
            DrawScrollPicture(c.Handle(), place, picture, enabled);
        }
    }
    // A reordering drag's mark, inverted over the buttons.
    if (dropMark_.index >= 0) {
        const TDocBarMarkRects mark = DocBarMarkRects(dropMark_, arrangement_.vertical);
        for (const TDocBarPlace& r : {mark.stem, mark.head, mark.foot}) {
            const RECT rect{r.x, r.y, r.x + r.width, r.y + r.height};
            InvertRect(c.Handle(), &rect);
        }
    }
    // The personalisation wizard's document bar step: the bar framed in red on every other second.
    if (WizardBlinkFlags & wbDocumentBar) DrawRedMarker(this, this, c.Handle());
}

TDocBar* DocBar() {
    return gBar;
}

void SetDocBar(TDocBar* bar) {
    gBar = bar;
}
