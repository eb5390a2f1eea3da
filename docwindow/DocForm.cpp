#include "docwindow/DocForm.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>

#include "editing/OperationNames.h"
#include "foundation/CommandIds.h"
#include "document/Doc.h"
#include "document/ZoomAnchor.h"
#include "document/services/DocServices.h"
#include "document/services/DocWatcher.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/DocFormOleDrag.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/FrozenDisplay.h"
#include "docwindow/TypingPopups.h"
#include "docwindow/rulers/Ruler.h"
#include "docwindow/rulers/RulerLayout.h"
#include "editing/fields/Bookmarks.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "formats/save/SaveCommands.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/components/ClassRegistry.h"
#include "framework/FrameworkMessages.h"
#include "framework/themes/ToolbarLook.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/panels/ScrollBarEx.h"
#include "layout/view/DocView.h"
#include "layout/view/SplitView.h"
#include "layout/view/ZoomStep.h"
#include "layout/paint/Painting.h"
#include "layout/view/HighlightMode.h"

namespace {

constexpr uint8_t kCloseQueryMessage = 6;
constexpr int32_t kSoundZoomIn = 10120, kSoundZoomOut = 10100, kSoundClosing = 2040;
constexpr uint32_t WM_DOCSHOW = WM_APP + 0x221;  // the window shows once the document is in it

// Operations the close query overlooks: the one a new document starts with (its header and footer), and marks
// that only navigate.
bool OnlyNavigationSinceSave(const TDoc& doc) {
    const TUndoHistory& history = doc.UndoHistory();
    if (history.Count() == 1 && history.Index() == 0) {
        const TOperation* op = history.At(0);
        if (op && op->NameIndex == onHeaderAndFooter) return true;
    }
    if (history.Index() < 0 || history.Index() != history.Marker(umSaved) + 1) return false;
    const TOperation* last = history.Newest();
    return last && (last->NameIndex == onLockSelection || last->NameIndex == onFastNavigation);
}

}  // namespace

const TClassInfo& TDocForm::StaticClass() {
    static const TClassInfo info("TDocForm", &TCommandForm::StaticClass(), FormCreator<TDocForm>(), {},
                                 {PublishField<&TDocForm::Ruler>("Ruler"), PublishField<&TDocForm::VerRuler>("VerRuler")},
                                 {PublishMethod<&TDocForm::FormCloseQuery>("FormCloseQuery"),
                                  PublishMethod<&TDocForm::FormClose>("FormClose")});
    return info;
}

TDocForm::TDocForm(TComponent* owner) : TCommandForm(owner) {
    MakeScrollBars();
}

TDocForm::~TDocForm() {
    Destroying = true;
    TypingPopupsWindowGone(*this);
    ScrollThumbTrackEnd();
    if (DocIcon) DestroyIcon(DocIcon);
    FreeCaretBitmap();
    if (Doc && Doc->Form == this) Doc->Form = nullptr;
}

TDocForm* TDocForm::Make(TDoc& doc) {
    TForm* frame = Application() ? Application()->MainForm() : nullptr;
    RegisterClassChain(TRuler::StaticClass());  // the form resource holds the rulers
    auto* form = NewForm<TDocForm>(frame);
    form->Doc = &doc;
    form->GoalX = kUnsetGoalX;
    if (form->VerRuler) form->VerRuler->Vertical = true;
    if (frame && frame->FormStyle() == fsMDIForm && frame->ClientHandle()) {
        form->Show();  // an MDI child exists only shown; the document fills it before the first paint
    }
    if (form->HandleAllocated()) {
        form->LayoutClientArea(form->WindowClientRect());
        PostMessageA(form->Handle(), WM_DOCSHOW, 0, 0);
    }
    return form;
}

TDocForm* FormOf(const TDoc& doc) {
    return static_cast<TDocForm*>(doc.Form);
}

bool TDocForm::IsUsable() const {
    if (Destroying || !Doc || Doc->Form != this) return false;
    return !(Answers<TDocShellServices>().applicationTerminating &&
             Answers<TDocShellServices>().applicationTerminating());
}

void TDocForm::CreateWindowHandle(const TWindowParams& params) {
    TWindowParams p = params;
    p.style = (p.style & ~static_cast<uint32_t>(WS_VSCROLL | WS_HSCROLL)) | WS_CLIPCHILDREN;  // own bars
    TCommandForm::CreateWindowHandle(p);
    if (HandleAllocated() && (FormFlags() & kMDIWindow)) Cascade();
    if (HandleAllocated() && !DropTarget) {
        DropTarget = NewDocFormDropTarget(*this);
        RegisterDropTarget(Handle(), DropTarget);
    }
}

void TDocForm::DestroyWindowHandle() {
    RevokeDropTarget(HandleAllocated() ? Handle() : nullptr, DropTarget);
    TCommandForm::DestroyWindowHandle();
}

// Each new child a frame-and-caption step down and right of the last, back to the corner when the next would
// leave less than twice the smallest window, or when it is the frame's only child (all others were closed).
void TDocForm::Cascade() {
    static int32_t offset = -1;  // of the last child placed
    TForm* frame = Application() ? Application()->MainForm() : nullptr;
    if (!frame || !frame->ClientHandle()) return;
    RECT area;
    ::GetClientRect(frame->ClientHandle(), &area);
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    const int32_t step = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE);
    bool alone = true;
    for (HWND child = GetWindow(frame->ClientHandle(), GW_CHILD); child && alone; child = GetWindow(child, GW_HWNDNEXT))
        alone = child == Handle();
    offset = (frame->HandleAllocated() && IsZoomed(frame->Handle())) || alone || offset < 0 ? 0 : offset + step;
    if (2 * kMinDocWindowSize + offset >= width || 2 * kMinDocWindowSize + offset >= height) offset = 0;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(Handle(), &placement);
    placement.rcNormalPosition = RECT{offset + 6, offset + 6, std::max(width - 12, offset + 6 + kMinDocWindowSize),
                                      std::max(height - 12, offset + 6 + kMinDocWindowSize)};
    placement.showCmd = IsWindowVisible(Handle()) ? SW_SHOWNORMAL : SW_HIDE;
    SetWindowPlacement(Handle(), &placement);
}

// ---- layout

TRect TDocForm::WindowClientRect() const {
    RECT client{};
    if (HandleAllocated()) ::GetClientRect(Handle(), &client);
    return TRect{client.left, client.top, client.right, client.bottom};
}

// The live pane less the shown rulers and scroll bars.
TRect TDocForm::GetDocViewRect(const TRect& client) const {
    TRect r = client;
    if (VerRuler && VerRuler->Visible()) r.left += VerRuler->Width();
    if (Ruler && Ruler->Visible()) r.top += Ruler->Height();
    if (VertScrollBar && VertScrollBar->Visible()) r.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (HorzScrollBar && HorzScrollBar->Visible()) r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

void TDocForm::LayoutClientArea(const TRect& whole) {
    if (layingOut_) return;
    layingOut_ = true;
    // The rulers and scroll bars belong to the live pane.
    const TRect client = Doc ? LayoutSplitPanes(whole) : whole;
    if (Doc && HandleAllocated() && VertScrollBar) {
        const bool customizing = ToolbarsCustomizing();
        const uint8_t bars = Options().view.scrollBars;
        const bool fullScreen = Answers<TDocWindowServices>().fullScreen && Answers<TDocWindowServices>().fullScreen();
        const bool barsMayShow = !customizing && (!fullScreen || (Options().view.fsGui & 0x8));
        VertBarWanted = barsMayShow && (bars == 2 || bars == 3);
        const int32_t vertWidth = GetSystemMetrics(SM_CXVSCROLL), horzHeight = GetSystemMetrics(SM_CYHSCROLL);
        const int32_t width = client.right - client.left, height = client.bottom - client.top;
        const TDocView& view = Doc->View();
        const bool fitZoom = Doc->ZoomMode >= 1 && Doc->ZoomMode <= 4;
        const bool horzWanted = barsMayShow && (bars == 1 || bars == 3) &&
                                (Doc->ViewMode != vmPageLayout || !fitZoom) &&
                                view.DocWidth > width - (VertBarWanted ? vertWidth : 0);
        if (VertScrollBar->Parent() != this) VertScrollBar->SetParent(this);
        if (HorzScrollBar->Parent() != this) HorzScrollBar->SetParent(this);
        if (horzWanted) {
            const int32_t extent = std::max(width - (VertBarWanted ? vertWidth : 0), 0);
            HorzScrollBar->SetBounds(client.left, client.bottom - horzHeight, extent, horzHeight);
            HorzScrollBar->Layout(extent);
        }
        HorzScrollBar->SetVisible(horzWanted);
        const bool vertShown = VertBarWanted && view.DocHeight - 1 > 0;
        if (vertShown) {
            // Beside a shown horizontal bar the corner square stays free.
            const int32_t extent = std::max(height - (horzWanted ? horzHeight : 0), 0);
            VertScrollBar->SetBounds(client.right - vertWidth, client.top, vertWidth, extent);
            VertScrollBar->Layout(extent);
        }
        VertScrollBar->SetVisible(vertShown);
        LayoutRulers(*this, client, !customizing && (!fullScreen || (Options().view.fsGui & 0x4)));
    }
    const TRect r = GetDocViewRect(client);
    // A bar that went leaves its strip to the view, which paints it: nothing else would, and the old pixels stay.
    const bool moved = r.left != ViewRect.left || r.top != ViewRect.top || r.right != ViewRect.right ||
                       r.bottom != ViewRect.bottom;
    if (moved && HandleAllocated()) {
        const RECT strip{r.left, r.top, r.right, r.bottom};
        ::InvalidateRect(Handle(), &strip, FALSE);
    }
    ViewRect.left = r.left;
    ViewRect.top = r.top;
    ViewRect.right = r.right;
    ViewRect.bottom = r.bottom;
    ViewRect.width = r.right - r.left;
    ViewRect.height = r.bottom - r.top;
    layingOut_ = false;
    UpdateScrollBars();
}

void TDocForm::Relayout() {
    if (!IsUsable() || !HandleAllocated()) return;
    LayoutClientArea(WindowClientRect());
    ReapplyZoom();
    RebuildCaret();
}

// The zoom applied again arranges the pages for the window's new width (a narrower window must not keep pages
// where a wider one centred them) and lets the fit-to-window zooms follow; in print layout that is no new layout.
void TDocForm::ReapplyZoom() {
    Doc->SetZoom(Doc->zoom);
}

void TDocForm::ClientToDoc(int32_t& x, int32_t& y) const {
    const TDocView& view = Doc->View();
    x = x + view.ScrollX - ViewRect.left;
    y = y + view.ScrollY - ViewRect.top;
}

void TDocForm::DocToClient(int32_t& x, int32_t& y) const {
    const TDocView& view = Doc->View();
    x = x - view.ScrollX + ViewRect.left;
    y = y - view.ScrollY + ViewRect.top;
}

void TDocForm::WMWindowPosChanging(TMessage& m) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(m.lParam);
    if (pos && !(pos->flags & SWP_NOSIZE)) {
        pos->cx = std::max(pos->cx, kMinDocWindowSize);
        pos->cy = std::max(pos->cy, kMinDocWindowSize);
    }
    TCommandForm::Dispatch(m);
}

void TDocForm::WMSize(TMessage& m) {
    TCommandForm::Dispatch(m);
    if (!IsUsable() || !documentShown_) return;  // showing it lays it out for the size it has then
    if (Doc->View().SplitOn) RequestInactivePaneRender(*Doc);  // the other pane's picture has the old size
    LayoutClientArea(WindowClientRect());
    Doc->UpdateCaretPoint();
    ReapplyZoom();
    UpdateScrollBars();
    RepaintDoc(*Doc);
    Tell(&TDocWatcher::InterfaceStale, false);
}

// ---- activation and focus

void TDocForm::WMMDIActivate(TMessage& m) {
    TCommandForm::Dispatch(m);
    const HWND activated = reinterpret_cast<HWND>(m.lParam);
    const TDocWindowServices& services = Answers<TDocWindowServices>();
    if (IsUsable()) {
        if (TDoc* active = ShellActiveDoc()) CancelHighlightMode(*active);
        if (activated == Handle()) {
            ::SetFocus(Handle());
            StoreViewDefaults();
            Tell(&TDocWatcher::DocListChanged);
            Tell(&TDocWatcher::InterfaceStale, false);
        }
    }
    // Whether usable or not: the active document follows the activated window (none when nothing is).
    if (services.windowActivated) services.windowActivated(activated);
}

// New documents of this kind open as this one is seen now: print preview leaves its zoom and the mode it
// interrupted; plain text keeps its own view mode.
void TDocForm::StoreViewDefaults() {
    TOptions& options = Options();
    uint8_t mode = Doc->ViewMode;
    if (Doc->PrintPreview) {
        options.defaultZoom = Doc->zoom;
        options.defaultZoomMode = Doc->ZoomMode;
        mode = Doc->View().PreviewSavedViewMode;
    }
    if (Doc->FormatId == ffPlainText) options.general.viewModeTxt = mode;
    else options.defaultViewMode = mode;
}

void TDocForm::WMSetFocus(TMessage& m) {
    TCommandForm::Dispatch(m);
    caretShape_ = 0;  // the thread's caret may have been another window's meanwhile
    if (!IsUsable()) return;
    if (CaretMayShow()) RebuildCaret();
    Tell(&TDocWatcher::InterfaceStale, false);
}

void TDocForm::WMKillFocus(TMessage& m) {
    TCommandForm::Dispatch(m);
    HideTextCaret();
    DestroyCaret();
    FreeCaretBitmap();
    caretShape_ = 0;
    Flags &= ~dffCaretPending;
    if (!(Flags & dffOleDragFromHere)) {
        EraseFeedback();
        const bool shapeGesture = (Flags & kShapeGestureFlags) != 0;
        Flags &= ~kFocusLossFlags;
        if (shapeGesture) EndShapeDrag(false);
    }
    ReleaseMouseCapture();  // and the Esc key the capture took from every program
    TypingPopupsFocusLost(reinterpret_cast<void*>(m.wParam));
}

// ---- painting

void TDocForm::WMPaint(TMessage& m) {
    if (!IsUsable() || !HandleAllocated()) {
        TCommandForm::Dispatch(m);
        return;
    }
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(Handle(), update, FALSE);
    TDocView& view = Doc->View();
    if (!view.Regions.Invalid) {
        view.Regions.Invalid = update;  // the paint frees it when it ends
    } else {
        CombineRgn(view.Regions.Invalid, view.Regions.Invalid, update, RGN_OR);
        DeleteObject(update);
    }
    // The drawn caret comes off where it is before the paint and goes back on over what the paint drew.
    const bool caret = inactiveCaret_;
    if (caret) Doc->DrawCaret();
    TCommandForm::Dispatch(m);
    if (caret && IsUsable()) Doc->DrawCaret();
}

void TDocForm::PaintWindow(HDC dc) {
    if (!IsUsable()) return;
    // Until the document is shown it may still be being read (a password or a question runs a modal loop):
    // pages laid out now from a document not yet read would stay after the read.
    if (!documentShown_) {
        RECT client;
        ::GetClientRect(Handle(), &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    TDocView& view = Doc->View();
    if (view.PaintingHeld || Doc->UndoHistory().OpenCount() > 0) {
        ScheduleDocRepaint(*Doc, 0);  // the edit repaints when it ends
        return;
    }
    // A print job has the view: the copy of the main window taken before it shows instead.
    if (PaintFrozenDisplay(Handle(), dc)) return;
    PaintDoc(*Doc, dc, nullptr);
}

// ---- closing

void TDocForm::FormCloseQuery(TObject*, bool& canClose) {
    canClose = false;
    if (ToolbarsCustomizing()) return;
    canClose = true;
    if (!Doc || !Doc->Modified || OnlyNavigationSinceSave(*Doc)) return;
    if (HandleAllocated()) BringWindowToTop(Handle());
    // The question names the file without its folder, as the caption does.
    const std::string name = ShownName();
    char text[1024];
    std::snprintf(text, sizeof text, OptionalMessage(kCloseQueryMessage).text, name.c_str());
    const int answer = MsgBoxOptional(text, mkConfirmation, kCloseQueryMessage);
    if (answer == mrCancel || answer == mrNone) {
        canClose = false;
    } else if (answer == mrYes) {
        canClose = FileSave(*Doc) == scSaved && !Doc->Modified;
    }
}

void TDocForm::FormClose(TObject*, TCloseAction& action) {
    action = caNone;
    TDoc* doc = Doc;
    if (!doc) return;
    if (doc->Form == this) doc->Form = nullptr;
    Doc = nullptr;
    HideTextCaret();
    if (Answers<TDocWindowServices>().removeDoc)
        Answers<TDocWindowServices>().removeDoc(*doc);
    else delete doc;
    Release();
    PlayDocWindowSound(kSoundClosing);
}

// ---- zoom at a point and the icon

void TDocForm::ZoomAtPoint(int32_t x, int32_t y, bool zoomIn, uint32_t keyFlags) {
    if (!IsUsable()) return;
    if (x == kUnsetGoalX) {
        x = ViewRect.left + ViewRect.width / 2;
        y = ViewRect.top + ViewRect.height / 2;
    }
    const int32_t step = (keyFlags & MK_CONTROL) ? 10 : (keyFlags & MK_SHIFT) ? 100 : 25;
    // The place under the point is held as an offset into its page: pages move apart or together as they grow.
    TZoomAnchor anchor;
    anchor.viewX = x - ViewRect.left;
    anchor.viewY = y - ViewRect.top;
    TDocHitTestRec hit;
    HitTest(x, y, hit, 0);
    anchor.docX = x;
    anchor.docY = y;
    ClientToDoc(anchor.docX, anchor.docY);
    if (hit.Pos.PageIndex >= 0) {
        RECT page;
        Doc->GetPageRect(hit.Pos.PageIndex, page);
        anchor.page = hit.Pos.PageIndex;
        anchor.docX -= page.left;
        anchor.docY -= page.top;
    }
    if (const auto zoomStep = Answers<TDocMouseServices>().zoomStep) {
        zoomStep(zoomIn, anchor, step);
    } else {
        StepZoom(*Doc, zoomIn, step, &anchor);
    }
    PlayDocWindowSound(zoomIn ? kSoundZoomIn : kSoundZoomOut);
    UpdateScrollBars();
    RepaintDoc(*Doc);
}

// The shell's small icon of the file type, drawn fully opaque over the toolbar colour. A document with no
// file on disk is asked about by its extension alone: a temporary file made for the question cost a file made,
// looked up and deleted on every new document's window.
void TDocForm::UpdateDocIcon() {
    if (!Doc || !HandleAllocated()) return;
    std::string path = Doc->FileName;
    UINT flags = SHGFI_ICON | SHGFI_SMALLICON;
    if (path.empty() || !PathExists(path)) {
        const size_t dot = path.find_last_of('.');
        const size_t slash = path.find_last_of("\\/");
        const std::string extension =
            dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(dot) : ".rtf";
        path = "Untitled" + extension;
        flags |= SHGFI_USEFILEATTRIBUTES;
    }
    SHFILEINFOW info{};
    const bool found =
        SHGetFileInfoW(WideFileName(path).c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info, flags) && info.hIcon;
    if (!found) return;
    const int32_t cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP color = CreateCompatibleBitmap(screen, cx, cy);
    HBITMAP mask = CreateBitmap(cx, cy, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(dc, color);
    const RECT all{0, 0, cx, cy};
    HBRUSH background = CreateSolidBrush(ResolveColor(CurrentToolbarLook().barColor));
    FillRect(dc, &all, background);
    DeleteObject(background);
    DrawIconEx(dc, 0, 0, info.hIcon, cx, cy, 0, nullptr, DI_NORMAL);
    SelectObject(dc, mask);
    PatBlt(dc, 0, 0, cx, cy, BLACKNESS);  // all opaque
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DestroyIcon(info.hIcon);
    ICONINFO made{};
    made.fIcon = TRUE;
    made.hbmColor = color;
    made.hbmMask = mask;
    HICON icon = CreateIconIndirect(&made);
    DeleteObject(color);
    DeleteObject(mask);
    if (!icon) return;
    SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    if (DocIcon) DestroyIcon(DocIcon);
    DocIcon = icon;
}

// A document saved under another name shows it, with the icon of its new type.
std::string TDocForm::ShownName() const {
    return Doc->FileName.empty() ? std::string("Untitled") : ExtractFileName(Doc->FileName);
}

// A name outside the code page is held as UTF-8: the window shows it through its Unicode title, which is also what
// tells whether the title is current.
void TDocForm::UpdateCaption() {
    if (!Doc) return;
    const std::string caption = ShownName();
    const bool unicode = IsUtf8FileName(caption) && HandleAllocated();
    if (unicode ? UnicodeCaption() == WideFileName(caption) : caption == GetCaption()) return;
    SetCaption(caption);
    SetUnicodeCaption(unicode ? WideFileName(caption) : std::wstring());
    UpdateDocIcon();
}

void TDocForm::ShowDocument() {
    if (!IsUsable()) return;
    documentShown_ = true;
    UpdateCaption();
    if (!DocIcon) UpdateDocIcon();
    Relayout();
    RepaintDoc(*Doc);
}

// ---- cancel mode

void TDocForm::WMCancelMode(TMessage& m) {
    const bool blocked = BlocksEditing();
    if ((Flags & dffAutoScrollTimer) && HandleAllocated()) ::KillTimer(Handle(), kAutoScrollTimer);
    if (Flags & dffVazuVero) PlayDocWindowSound(10060);
    EraseFeedback();
    if (Flags & dmfInlineResize) ShowDocWindowStatus("");  // the picture size goes with its frame
    const bool shapeGesture = (Flags & kShapeGestureFlags) != 0;
    Flags &= ~kCancelModeFlags;
    if (shapeGesture) EndShapeDrag(false);
    // A drag that told the status bar where it goes takes its message away when it ends.
    if (Flags & dmfDragAnnounced) {
        Flags &= ~static_cast<uint32_t>(dmfDragAnnounced);
        ShowDocWindowStatus("");
    }
    CloseTypingPopups();
    ReleaseMouseCapture();  // and the Esc key the capture took from every program
    ClipCursor(nullptr);
    if (blocked) RebuildCaret();
    for (TRuler* ruler : {Ruler, VerRuler})
        if (ruler && ruler->HandleAllocated()) SendMessageA(ruler->Handle(), WM_CANCELMODE, 0, 0);
    TCommandForm::Dispatch(m);
}

// ---- the message map

void TDocForm::Dispatch(TMessage& m) {
    switch (m.msg) {
    case WM_DOCSHOW:
        if (IsUsable() && !documentShown_ && !Doc->GetStateFlag(sfBookmarksCurrent)) ShowDocument();  // set while the open frame reads
        return;
    case WM_APP + 0x222: ShowPendingCaret(); return;
    case WM_PAINT: WMPaint(m); return;
    case WM_ERASEBKGND: m.result = 1; return;
    case WM_WINDOWPOSCHANGING: WMWindowPosChanging(m); return;
    case WM_SIZE: WMSize(m); return;
    case WM_MDIACTIVATE: WMMDIActivate(m); return;
    case WM_SETFOCUS: WMSetFocus(m); return;
    case WM_KILLFOCUS: WMKillFocus(m); return;
    case WM_CANCELMODE: WMCancelMode(m); return;
    case WM_MOUSEWHEEL: WMMouseWheel(m); return;
    case WM_IME_CHAR: WMImeChar(m); return;
    case WM_KEYDOWN: WMKeyDown(m); return;
    case WM_KEYUP: WMKeyUp(m); return;
    case RM_KEYDOWN: CNKeyDown(m); return;
    case RM_CHAR: CNChar(m); return;
    case WM_CONTEXTMENU: WMContextMenu(m); return;
    case FM_HINTSHOW: CMHintShow(m); return;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        if (Answers<TDocWindowServices>().longOperationRunning && Answers<TDocWindowServices>().longOperationRunning())
            return;
        // Shift+F10 is the context-menu key; the system's own handling would open the menu bar as well.
        if (m.wParam == VK_F10 && (m.msg == WM_SYSKEYDOWN || m.msg == WM_SYSKEYUP) && GetKeyState(VK_SHIFT) < 0 &&
            GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
            if (m.msg == WM_SYSKEYDOWN) Perform(WM_CONTEXTMENU, reinterpret_cast<intptr_t>(Handle()), -1);
            return;
        }
        if (Answers<TDocWindowServices>().hotKeyMessage && Answers<TDocWindowServices>().hotKeyMessage(m)) return;
        TCommandForm::Dispatch(m);
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_TIMER: MouseMessage(m); return;  // DocFormMouse*.cpp
    default: break;
    }
    TCommandForm::Dispatch(m);
}
