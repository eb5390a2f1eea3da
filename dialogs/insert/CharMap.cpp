// The grid paints only what TCharMapGrid decides: every selection goes through the grid logic and comes back
// as a change (rows to repaint, a new top row, a new code), so keys, mouse, drag ticks and the owner's calls
// show the same way. The drag's pointer is held by a TCursorTrap, so each way the drag ends frees it.
#include "dialogs/insert/CharMap.h"

#include <windows.h>

#include <algorithm>
#include <map>

#include "dialogs/insert/CursorTrap.h"
#include "dialogs/insert/SymbolCodes.h"
#include "document/fonts/FontFiles.h"
#include "foundation/List.h"
#include "foundation/numbers/Units.h"
#include "foundation/strings/CodePages.h"
#include "framework/components/ClassRegistry.h"
#include "graphics/GdiScope.h"
#include "graphics/GraphicsUnit.h"

namespace {

constexpr wchar_t kMagnifierClass[] = L"VelmoranCharMagnifier";
// Font sizes in half-points: the cells and the magnifier.
constexpr int32_t kCharMapCellFontSize = 32;
constexpr int32_t kCharMapLargeFontSize = 54;

// The grids keep font names as UTF-8, so a face of a name the ANSI code page cannot hold is made by its exact name.
HFONT MakeCharMapFont(const std::string& name, int32_t halfPoints) {
    const int dpi = GetDeviceCaps(ScreenDC(), LOGPIXELSY);
    LOGFONTW lf{};
    // Half-points need 144, twice 72, as the divisor: 32 at 96 dpi gives 21 pixels. The minus sign
    // asks for character height rather than cell height.
    lf.lfHeight = -(halfPoints * dpi / 144);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    const std::wstring face = Utf8ToWide(name);
    // The structure starts zeroed and at most 31 characters are copied, so a long name is cut and
    // still ends in a zero.
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    // The caller owns the font and has to delete it.
    return CreateFontIndirectW(&lf);
}

// The character centred in the rectangle, clipped and opaque; (space - extent - 1) / 2 rounded half up.
void DrawCharCentred(HDC dc, const RECT& r, wchar_t ch) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, &ch, 1, &extent);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Integer division cuts towards zero, so the two signs are treated apart: 5 gives 3 and -3
    // gives -1. Negative values occur when the character is larger than its rectangle.
    const auto half = [](int32_t v) { return v >= 0 ? (v + 1) / 2 : -((-v) / 2); };
    const int32_t x = r.left + half(r.right - r.left - extent.cx - 1);
    const int32_t y = r.top + half(r.bottom - r.top - tm.tmHeight - 1);
    // The opaque option fills the whole rectangle with the background colour, so callers need no
    // separate erase; clipping keeps wide characters out of the neighbouring cells.
    ExtTextOutW(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &r, &ch, 1, nullptr);
}

// The popup has no state of its own: it finds its grid in the window's user data and forwards
// painting and left-button messages. Messages sent while the window is being created arrive before
// that pointer is set, hence the null checks.
LRESULT CALLBACK CharMagnifierProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* grid = reinterpret_cast<TCharMap*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    try {
        switch (msg) {
            // A click on the popup must not activate it, or the grid's form would lose the
            // activation.
            case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
            case WM_PAINT: {
                PAINTSTRUCT ps;
                // BeginPaint is called even without a grid, because it validates the window;
                // otherwise Windows would keep sending WM_PAINT.
                HDC dc = BeginPaint(window, &ps);
                if (grid) grid->PaintMagnifier(dc);
                EndPaint(window, &ps);
                return 0;
            }
            case WM_LBUTTONDOWN:
            case WM_LBUTTONUP:
            case WM_LBUTTONDBLCLK: {
                // The halves are read as signed, since positions can be negative. They go on as
                // screen coordinates because the popup and the grid have different origins.
                POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
                ClientToScreen(window, &p);
                if (grid) grid->MagnifierMouse(msg, p.x, p.y);
                return 0;
            }
            default: break;
        }
    } catch (...) {
        // Nothing may leave a window procedure; the magnifier only shows what the grid holds.
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

}  // namespace

const TClassInfo& TCharMap::StaticClass() {
    static const TClassInfo info("TCharMap", &TCustomControl::StaticClass(), ClassCreator<TCharMap>(), {});
    return info;
}

namespace {

// The magnifier's window class, registered on first need as well, so a grid made before start-up has one.
void RegisterMagnifierClass() {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // Registering the same class twice would fail, so an existing one is kept.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), kMagnifierClass, &existing)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = CharMagnifierProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = kMagnifierClass;
    RegisterClassExW(&wc);
}

}  // namespace

void RegisterCharMapClasses() {
    RegisterMagnifierClass();
    RegisterClassList({&TCharMap::StaticClass()});
}

TCharMap::TCharMap(TComponent* owner) : TCustomControl(owner) {
    // The grid captures the mouse itself (with the pointer confined) while a press drags.
    SetControlStyle(static_cast<uint16_t>((ControlStyle() & ~csCaptureMouse) | csDoubleClicks));
    // A grid exists from construction on, so the methods can use grid_ before Setup puts the final
    // one in its place.
    grid_ = std::make_unique<TCharMapGrid>(false, kCharMapRows, ScaleForLargeFont(kCharMapCellWidth),
                                           ScaleForLargeFont(kCharMapCellHeight), GetSystemMetrics(SM_CXVSCROLL));
    SetTabStop(true);
}

// The popup holds a raw pointer to this object in its user data, so it must not outlive it.
TCharMap::~TCharMap() {
    trap_.reset();
    if (magnifier_) DestroyWindow(magnifier_);
    if (cellFont_) DeleteObject(cellFont_);
    if (largeFont_) DeleteObject(largeFont_);
}

// Builds a new grid, so characters and selection held before are gone: call this ahead of Reload
// or SetFavourites. The control then takes its size from the grid.
void TCharMap::Setup(ICharMapOwner* owner, bool favourites) {
    owner_ = owner;
    grid_ = std::make_unique<TCharMapGrid>(favourites, favourites ? kFavCharMapRows : kCharMapRows,
                                           ScaleForLargeFont(kCharMapCellWidth), ScaleForLargeFont(kCharMapCellHeight),
                                           GetSystemMetrics(SM_CXVSCROLL));
    SetBounds(Left(), Top(), grid_->Width(), grid_->Height());
    SyncScrollBar();
}

void TCharMap::FillWindowParams(TWindowParams& params) {
    TCustomControl::FillWindowParams(params);
    params.style |= WS_VSCROLL;
    // Windows sends WM_LBUTTONDBLCLK only to windows whose class has this style.
    params.windowClass.style |= CS_DBLCLKS;
}

// The drag and the popup end before the window they belong to. The null handle lets PlaceMagnifier
// create a new popup if the control gets a window again.
void TCharMap::DestroyWnd() {
    trap_.reset();
    if (magnifier_) {
        DestroyWindow(magnifier_);
        magnifier_ = nullptr;
    }
    TCustomControl::DestroyWnd();
}

// To be called when the font or the allowed codes have changed. It remakes both fonts, collects
// the codes and passes them to the grid, then brings the scroll bar and the selection into line
// with the new characters.
void TCharMap::Reload() {
    if (cellFont_) DeleteObject(cellFont_);
    if (largeFont_) DeleteObject(largeFont_);
    cellFont_ = MakeCharMapFont(fontName_, kCharMapCellFontSize);
    largeFont_ = MakeCharMapFont(fontName_, kCharMapLargeFontSize);
    // Favourites get their codes through SetFavourites and have a font per entry, so there is
    // nothing to read from a font here.
    if (Favourites()) return;
    std::vector<uint16_t> codes;
    // A given list of codes takes precedence, and the font is then not asked what it contains.
    if (!allowed_.empty()) {
        codes = allowed_;
        unicodeTable_ = false;
    } else {
        TMemoryDC dc(ScreenDC());
        // The ranges are read from the font selected into the device context, so the cell font has
        // to be in place before the call.
        TSelection font(dc, cellFont_);
        TList list;
        uint8_t found = 0;
        ReadFontCharRanges(dc, list, found);
        unicodeTable_ = found != 0;
        codes.reserve(static_cast<size_t>(list.Count()));
        for (int i = 0; i < list.Count(); ++i) {
            const intptr_t code = list.IntAt(i);
            // The grid stores 16-bit codes. Anything above 0xFFFF, such as 0x1F600, is dropped
            // rather than cut to a wrong character.
            if (code >= 0 && code <= 0xFFFF) codes.push_back(static_cast<uint16_t>(code));
        }
    }
    // Has to come before the codes are moved into the grid, which leaves the vector without its
    // contents.
    subsets_ = ListSymbolSubsets(codes);
    grid_->SetCharacters(std::move(codes));
    SyncScrollBar();
    Apply(grid_->Reselect());
    Invalidate();
}

// The two lists run in parallel: the font at index i belongs to the code at index i.
void TCharMap::SetFavourites(const std::vector<uint16_t>& codes, const std::vector<std::string>& fonts) {
    grid_->SetCharacters(codes, fonts);
    SyncScrollBar();
    Apply(grid_->Reselect());
    Invalidate();
}

void TCharMap::SelectChar(uint16_t code, const std::string& font, std::optional<int32_t> scrollTarget, bool magnify) {
    Apply(grid_->SelectChar(code, font, scrollTarget, magnify));
}

void TCharMap::SelectIndex(int32_t index, std::optional<int32_t> scrollTarget, bool magnify) {
    Apply(grid_->SelectIndex(index, scrollTarget, magnify));
}

std::string TCharMap::CodeText(bool hex) const {
    return HasCharacters() ? FormatSymbolCode(grid_->SelectedCode(), hex) : std::string();
}

bool TCharMap::MagnifierShown() const {
    return magnifier_ && IsWindowVisible(magnifier_);
}

// Carries a change decided by the grid logic to the screen and the owner. The magnifier is placed
// even when nothing else changed, because whether it shows is part of the grid's state too.
void TCharMap::Apply(const TCharMapChange& change) {
    if (!change.any) {
        PlaceMagnifier();
        return;
    }
    SyncScrollBar();
    if (change.codeChanged && owner_) owner_->CharMapCodeChanged(*this);
    // A new top row moves every visible row, so all is repainted; otherwise only the rows that
    // lost and gained the selection are.
    if (change.topChanged) {
        Invalidate();
    } else {
        InvalidateRow(change.oldRow);
        InvalidateRow(change.newRow);
    }
    PlaceMagnifier();
}

void TCharMap::SyncScrollBar() {
    if (!HandleAllocated()) return;
    const TCharMapScrollBar bar = grid_->ScrollBar();
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    // SIF_DISABLENOSCROLL keeps an unneeded scroll bar visible but disabled. If it vanished, the
    // client area would change its width.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = bar.enabled ? bar.max : 0;
    si.nPage = bar.enabled ? static_cast<UINT>(bar.page) : 0;
    si.nPos = grid_->TopRow();
    // While the bar is being set, Scroll ignores messages that result from it. The previous value
    // is restored rather than true, so nested calls keep the outer one's setting.
    const bool was = scrollNotify_;
    scrollNotify_ = false;
    SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
    EnableScrollBar(Handle(), SB_VERT, bar.enabled ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    scrollNotify_ = was;
}

void TCharMap::InvalidateRow(int32_t row) {
    if (!HandleAllocated()) return;
    // The row is turned into its place in the window: row 12 with top row 10 and cells 30 high
    // starts at 60. The rectangle is one pixel larger than the cells, because their frames extend
    // over the next cell's first line.
    const int32_t y = (row - grid_->TopRow()) * grid_->CellHeight();
    RECT r{0, y, kCharMapColumns * grid_->CellWidth() + 1, y + grid_->CellHeight() + 1};
    InvalidateRect(Handle(), &r, FALSE);
}

// Brings the popup into line with the grid's state and may be called at any time. The popup is
// made at first need and afterwards only hidden, moved or shown.
void TCharMap::PlaceMagnifier() {
    const bool show = grid_->Magnified() && HasCharacters() && HandleAllocated() && IsWindowVisible(Handle());
    if (!show) {
        if (magnifier_) ShowWindow(magnifier_, SW_HIDE);
        return;
    }
    // A cell 24 pixels wide gives a magnifier 40 wide.
    const int32_t width = grid_->CellWidth() * 5 / 3;
    const int32_t height = grid_->CellHeight() * 5 / 3;
    if (!magnifier_) {
        RegisterMagnifierClass();
        // The popup is owned by the grid's top-level window, so it stays above that window, and
        // its styles keep it from being activated.
        magnifier_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kMagnifierClass, L"",
                                     WS_POPUP, 0, 0, width, height, GetAncestor(Handle(), GA_ROOT), nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        // Without a popup the grid still works, and the next call tries again.
        if (!magnifier_) return;
        SetWindowLongPtrW(magnifier_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    const TCharMapPoint origin = grid_->MagnifierOrigin(grid_->SelectedIndex());
    POINT p{origin.x, origin.y};
    ::ClientToScreen(Handle(), &p);
    // Shown without activation on purpose: if the grid lost the focus, its WM_KILLFOCUS handling
    // would hide the magnifier again.
    SetWindowPos(magnifier_, HWND_TOPMOST, p.x, p.y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(magnifier_, nullptr, TRUE);
    // Paints at once instead of waiting for the message queue to run empty, so the popup keeps up
    // with a drag.
    UpdateWindow(magnifier_);
}

void TCharMap::PaintMagnifier(HDC dc) {
    RECT r;
    ::GetClientRect(magnifier_, &r);
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&r, -1, -1);
    if (!HasCharacters()) return;
    // Declared before the selection below, so it is destroyed after it: the font is out of the
    // device context by the time it is deleted.
    TGdiObject<HFONT> own;
    HFONT font = largeFont_;
    if (Favourites()) {
        own.reset(MakeCharMapFont(grid_->SelectedFont(), kCharMapLargeFontSize));
        font = own;
    }
    TSelection selected(dc, font);
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    DrawCharCentred(dc, r, static_cast<wchar_t>(grid_->SelectedCode()));
}

// The popup covers the selected cell and so receives the mouse there. Its presses are translated
// to the grid's coordinates and sent on, as if the popup were not in the way.
void TCharMap::MagnifierMouse(uint32_t msg, int32_t screenX, int32_t screenY) {
    if (!HandleAllocated()) return;
    POINT p{screenX, screenY};
    ::ScreenToClient(Handle(), &p);
    const LPARAM at = MAKELPARAM(static_cast<uint16_t>(p.x), static_cast<uint16_t>(p.y));
    if (msg == WM_LBUTTONDOWN) {
        // A second press on the magnified cell within the double-click time is the double click.
        const TCharMapPoint cell = grid_->CellOrigin(grid_->SelectedIndex());
        const bool inCell = p.x >= cell.x && p.x < cell.x + grid_->CellWidth() && p.y >= cell.y &&
                            p.y < cell.y + grid_->CellHeight();
        // The first press went to the grid and brought up the popup, so Windows sees the two
        // presses in different windows and reports no double click. It is recognised here from the
        // time since lastPress_ and the position in the cell.
        if (inCell && GetMessageTime() - static_cast<LONG>(lastPress_) <= static_cast<LONG>(GetDoubleClickTime()))
            msg = WM_LBUTTONDBLCLK;
    }
    SendMessageW(Handle(), msg, MK_LBUTTON, at);
}

void TCharMap::Paint() {
    HDC dc = Canvas().Handle();
    if (!dc) return;
    const int32_t top = grid_->TopRow();
    std::map<std::string, HFONT> fonts;  // the favourites' own fonts, made once per paint
    {
        TSelection cellFont(dc, cellFont_);
        // All visible cells are drawn, including those past the last character, which PaintCell
        // leaves blank.
        for (int32_t row = top; row < top + grid_->VisibleRows(); ++row)
            for (int32_t column = 0; column < kCharMapColumns; ++column) {
                const int32_t index = row * kCharMapColumns + column;
                if (Favourites() && index < grid_->Count()) {
                    // Favourites often share a font, so each name is made only once; the map owns
                    // the handles until the loop after the block deletes them.
                    auto [it, added] = fonts.try_emplace(grid_->FontAt(index), nullptr);
                    if (added) it->second = MakeCharMapFont(it->first, kCharMapCellFontSize);
                    TSelection own(dc, it->second);
                    PaintCell(dc, index, column, row - top);
                } else {
                    PaintCell(dc, index, column, row - top);
                }
            }
    }
    // Comes after the block has closed, when none of these fonts is selected into the device
    // context any more.
    for (auto& [name, font] : fonts)
        if (font) DeleteObject(font);
    // Right of and below the cells: the window colour.
    RECT client;
    ::GetClientRect(Handle(), &client);
    const int32_t cellsRight = kCharMapColumns * grid_->CellWidth() + 1;
    const int32_t cellsBottom = grid_->VisibleRows() * grid_->CellHeight() + 1;
    TGdiObject<HBRUSH> window(CreateSolidBrush(GetSysColor(COLOR_WINDOW)));
    // The right strip takes the full height and the bottom one stops at cellsRight, so together
    // they cover the rest without overlapping.
    if (client.right > cellsRight) {
        RECT r{cellsRight, 0, client.right, client.bottom};
        FillRect(dc, &r, window);
    }
    if (client.bottom > cellsBottom) {
        RECT r{0, cellsBottom, cellsRight, client.bottom};
        FillRect(dc, &r, window);
    }
}

void TCharMap::PaintCell(HDC dc, int32_t index, int32_t column, int32_t visibleRow) {
    const bool selected = HasCharacters() && index == grid_->SelectedIndex();
    COLORREF back = GetSysColor(COLOR_WINDOW);
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    if (selected) {
        // With an owner the strong colours mark the grid that Insert would take its character
        // from, even while the focus is elsewhere; a grid without an owner goes by the focus.
        const bool active = owner_ ? owner_->CharMapIsInsertTarget(*this) : Focused();
        back = GetSysColor(active ? COLOR_HIGHLIGHT : COLOR_INACTIVECAPTION);
        text = GetSysColor(active ? COLOR_HIGHLIGHTTEXT : COLOR_INACTIVECAPTIONTEXT);
    }
    const int32_t cw = grid_->CellWidth();
    const int32_t ch = grid_->CellHeight();
    // Frames are one pixel larger than the cell, so neighbours share a line: with cells 24 wide,
    // column 0 covers pixels 0 to 24 and column 1 starts at 24.
    RECT frame{column * cw, visibleRow * ch, column * cw + cw + 1, visibleRow * ch + ch + 1};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inner{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
    SetBkColor(dc, back);
    SetTextColor(dc, text);
    const wchar_t c = index < grid_->Count() ? static_cast<wchar_t>(grid_->CodeAt(index)) : L' ';
    DrawCharCentred(dc, inner, c);
    // Left out while the magnifier covers the cell and while the grid has the mouse captured;
    // EndDrag repaints to bring it back.
    if (selected && !grid_->Magnified() && Focused() && GetCapture() != Handle()) DrawFocusRect(dc, &inner);
}

// Selects the cell under the pointer with the magnifier up and starts a drag. The time is noted
// first, even for an empty grid, as MagnifierMouse measures the double click from it.
void TCharMap::Press(int32_t x, int32_t y) {
    lastPress_ = static_cast<uint32_t>(GetMessageTime());
    if (CanFocus() && !Focused()) SetFocus();
    if (!HasCharacters()) return;
    Apply(grid_->SelectIndex(grid_->HitTest(x, y, true), std::nullopt, true));
    if (owner_) owner_->CharMapActivated(*this);
    // A second press during a drag keeps the running trap and timer. The timer lets the grid
    // scroll while the pointer is held still.
    if (!trap_) {
        trap_ = std::make_unique<TCursorTrap>(Handle());
        SetTimer(Handle(), kCharMapScrollTimer, kCharMapScrollInterval, nullptr);
    }
}

// Called from several messages, often without a drag, hence the check. unique_ptr::reset clears
// the pointer before destroying the trap, so a WM_CAPTURECHANGED arriving during that finds trap_
// null and returns.
void TCharMap::EndDrag() {
    if (!trap_) return;
    KillTimer(Handle(), kCharMapScrollTimer);
    trap_.reset();
    Invalidate();
}

void TCharMap::DragTimer() {
    // A timer message already queued when the timer was killed can still arrive after the drag.
    if (!trap_) return;
    POINT p;
    // The pointer is asked for its present position, since no mouse messages come while it rests.
    GetCursorPos(&p);
    ::ScreenToClient(Handle(), &p);
    Apply(grid_->DragTick(p.y));
}

void TCharMap::Scroll(int32_t code) {
    if (!scrollNotify_) return;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(Handle(), SB_VERT, &si);
    int32_t position = grid_->TopRow();
    // A page is one row less than is visible, so one row stays in view for orientation: 10 rows
    // scroll by 9. It is at least 1, so paging moves even in a grid of one row.
    const int32_t page = std::max(1, grid_->VisibleRows() - 1);
    switch (code) {
        case SB_LINEUP: --position; break;
        case SB_LINEDOWN: ++position; break;
        case SB_PAGEUP: position -= page; break;
        case SB_PAGEDOWN: position += page; break;
        case SB_THUMBTRACK:
        // The position is taken from SCROLLINFO because the message itself carries only 16 bits of
        // it.
        case SB_THUMBPOSITION: position = si.nTrackPos; break;
        case SB_TOP: position = 0; break;
        case SB_BOTTOM: position = grid_->TotalRows(); break;
        default: return;
    }
    // Scrolling leaves the selection alone, so it does not go through Apply; the calls below do
    // the parts that are needed, and the magnifier moves along with its cell.
    grid_->ScrollTo(std::max(position, 0));
    SyncScrollBar();
    PlaceMagnifier();
    Invalidate();
}

// The owner hears of a key only if it changed something in the grid. The base class gets the key
// in either case.
void TCharMap::KeyDown(uint16_t& key, TShiftState shift) {
    const TCharMapChange change = grid_->Key(key);
    if (change.any) {
        Apply(change);
        if (owner_) owner_->CharMapActivated(*this);
    }
    TCustomControl::KeyDown(key, shift);
}

// Cases that return have dealt with the message fully; those that break add to it and let the base
// class handle it as well.
void TCharMap::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_GETDLGCODE:
            // Asks the dialog for the arrow keys, which would otherwise move the focus to another
            // control.
            m.result = DLGC_WANTARROWS;
            return;
        case WM_LBUTTONDOWN:
            m.result = 0;
            Press(static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam)));
            return;
        case WM_MOUSEMOVE:
            // Without a drag, mouse moves are the base class's business and select nothing.
            if (!trap_) break;
            m.result = 0;
            Apply(grid_->SelectIndex(
                grid_->HitTest(static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam)), true),
                std::nullopt, true));
            return;
        case WM_LBUTTONUP:
            EndDrag();
            m.result = 0;
            return;
        case WM_LBUTTONDBLCLK:
            m.result = 0;
            lastPress_ = static_cast<uint32_t>(GetMessageTime());
            if (!HasCharacters()) return;
            // Selects the same cell again without magnification, so the popup is gone before the
            // owner acts on the double click.
            Apply(grid_->SelectIndex(grid_->SelectedIndex(), std::nullopt, false));
            if (owner_) owner_->CharMapDblClick(*this);
            return;
        case WM_TIMER:
            if (m.wParam == kCharMapScrollTimer) {
                DragTimer();
                m.result = 0;
                return;
            }
            break;
        case WM_CANCELMODE: EndDrag(); break;
        case WM_CAPTURECHANGED:
            // Another window took the mouse (Alt+Tab, a message box): the drag ends and the pointer is free.
            if (reinterpret_cast<HWND>(m.lParam) != Handle()) EndDrag();
            break;
        case WM_VSCROLL:
            Scroll(LOWORD(m.wParam));
            m.result = 0;
            return;
        case WM_SETFOCUS:
            Invalidate();
            // An empty grid does not announce itself, as it has no character to insert.
            if (owner_ && HasCharacters()) owner_->CharMapActivated(*this);
            break;
        // The magnifier is a topmost window and would stay above whatever got the focus, so it is
        // hidden along with ending the drag.
        case WM_KILLFOCUS:
            EndDrag();
            grid_->HideMagnifier();
            PlaceMagnifier();
            Invalidate();
            break;
        case WM_WINDOWPOSCHANGED:
            // The popup is a separate window and does not disappear by itself when the grid is
            // hidden.
            if (!IsWindowVisible(Handle())) {
                grid_->HideMagnifier();
                PlaceMagnifier();
            }
            break;
        default: break;
    }
    TCustomControl::Dispatch(m);
}
