// The view commands of full screen, headers and footers, view modes, white space, spotlight and split.
#include "commands/executors/ViewModeCommands.h"

#include <windows.h>

#include <algorithm>

#include "commands/CommandExecution.h"
#include "commands/procedures/ProceduresHooks.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/DocSetServices.h"
#include "commands/executors/PartlyBuiltCommands.h"
#include "commands/executors/WindowCommands.h"
#include "document/Doc.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "editing/EditOperationArgs.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/SoundEvents.h"
#include "framework/msgbox/MessageBox.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"
#include "layout/view/SplitView.h"
#include "layout/view/ViewFeatures.h"

namespace {

// View flags.
constexpr uint32_t kWhiteSpaceHidden = 0x8, kDimPane = 0x2000, kFollowPane = 0x4000;
// The "Spotlight" option's bits.
constexpr uint32_t kSpotlightUnconfirmed = 0x80, kSpotlightArranges = 0x40;
constexpr int kSameAsPreviousMessage = 20;
constexpr int32_t kFullScreenSound = 3020;
constexpr int32_t kPlainMouseTool = 6;

// The dispatcher's painting guard for a scope.
class TPaintingGuardScope {
public:
    // Raises the guard when the service is installed. Without it the scope does nothing, so
    // callers need no check of their own.
    TPaintingGuardScope() {
        if (Answers<TViewModeServices>().paintingGuard) Answers<TViewModeServices>().paintingGuard(true);
    }
    ~TPaintingGuardScope() {
        if (Answers<TViewModeServices>().paintingGuard) Answers<TViewModeServices>().paintingGuard(false);
    }
    // A copy would lower the guard a second time on its destruction; one scope has to stand for
    // one raise and one lower.
    TPaintingGuardScope(const TPaintingGuardScope&) = delete;
    TPaintingGuardScope& operator=(const TPaintingGuardScope&) = delete;
};

// The documents that a change of view flags touches. The openDocs answer is taken as it is, even
// when empty; without that service the list holds the current document, or nothing when there is
// none.
std::vector<TDoc*> ViewedDocs() {
    std::vector<TDoc*> docs;
    if (Answers<TViewModeServices>().openDocs)
        Answers<TViewModeServices>().openDocs(docs);
    else if (TDoc* doc = CurrentDoc())
        docs.push_back(doc);
    return docs;
}

void RelayoutAll() {
    if (Answers<TViewModeServices>().relayoutAllDocs) Answers<TViewModeServices>().relayoutAllDocs();
}

// Reading falls back to DisplayFlags(), but writing has no fallback, which is why HasViewFlags
// asks for both the getter and the setter.
uint32_t ViewFlags() {
    return Answers<TViewModeServices>().viewFlags ? Answers<TViewModeServices>().viewFlags() : DisplayFlags();
}

bool HasViewFlags() {
    return Answers<TViewModeServices>().viewFlags && Answers<TViewModeServices>().setViewFlags;
}

// ToggleFullScreen calls these services without checking them, so one null entry makes HandlesView
// answer false for the command. A service newly called there unchecked has to join this list.
bool HasFullScreen() {
    const TViewModeServices& s = Answers<TViewModeServices>();
    return s.mdiClient && s.mainWindow && s.sideBySideDoc &&
           s.setSideBySide && s.keepSideBySide && s.noteRestoreSideBySide && s.setMdiChild && s.setMainBorderless &&
           s.fullScreen && s.setFullScreen && s.fullScreenKeepsControlBoard && s.mouseTool &&
           s.arrangeAfterFullScreen;
}

// Enters and leaves by the same path: the document windows are taken out of the MDI client, the
// main frame changes, and the windows go back in. Entering fills DocPlacements() and leaving reads
// it, so the two runs depend on each other through that buffer.
void ToggleFullScreen() {
    const TViewModeServices& s = Answers<TViewModeServices>();
    PlayEventSound(kFullScreenSound);
    if (s.closeBarOverflows) s.closeBarOverflows();  // bars without overflow pop-ups have none to close
    RelayoutAll();
    // Read before the flag is flipped; the rest of the run goes by this local and does not ask the
    // service again.
    const bool entering = !s.fullScreen();
    s.setFullScreen(entering);
    {
        TWindowAnimationOff animation;
        // The pair is read before it is cleared below, so sideBySide still tells later whether to
        // note a restore or to deal with a single window.
        TDoc* first = s.sideBySideDoc(0);
        TDoc* second = s.sideBySideDoc(1);
        const bool sideBySide = first && second;
        std::vector<HWND> windows = DocumentWindows(s.mdiClient());
        if (entering) {
            if (sideBySide) {
                s.keepSideBySide(first, second);
                s.setSideBySide(nullptr, nullptr);
            }
            // Stored before the windows change their form style, so the records hold the
            // placements from before full screen. Leaving does not store again, which would
            // overwrite them.
            DocPlacements().Store(windows);
        }
        TPaintingGuardScope guard;
        // Taken while the windows are still in the client, since the loop below takes them out.
        // With two or more documents this is false whatever their states.
        const bool oneMaximized = windows.size() == 1 && IsZoomed(windows[0]);
        // Each change of form style makes the window anew; the list and the kept placements follow its handle.
        const auto reparent = [&](HWND& window, bool child) {
            HWND now = s.setMdiChild(window, child);
            if (now && now != window) DocPlacements().Rename(window, now);
            if (now) window = now;
        };
        // The windows leave the client before the main frame changes and return after it. The loop
        // variable is a reference, so new handles land in the list that the second loop indexes.
        for (HWND& window : windows) reparent(window, false);
        s.setMainBorderless(entering);
        // With three windows the order is 2, 1, 0. DocumentWindows lists from the top of the Z
        // order down, so the topmost document goes back last.
        for (int index : ReparentOrder(static_cast<int>(windows.size()), oneMaximized)) {
            HWND& window = windows[static_cast<size_t>(index)];
            if (oneMaximized) SetWindowState(window, dwsNormal);
            reparent(window, true);
            if (oneMaximized) SetWindowState(window, dwsMaximized);
        }
        if (entering) {
            if (sideBySide) {
                s.noteRestoreSideBySide();
            } else if (HWND active = reinterpret_cast<HWND>(SendMessageA(s.mdiClient(), WM_MDIGETACTIVE, 0, 0))) {
                SetWindowState(active, dwsMaximized);
            }
        } else {
            // The children are listed afresh, and reparent has renamed the records in step, so
            // both sides match by handle. A document opened during full screen has no record and
            // is skipped.
            DocPlacements().Restore(DocumentWindows(s.mdiClient()));
            if (sideBySide) {
                s.noteRestoreSideBySide();
            } else if (TDoc* doc = CurrentDoc(); doc && Answers<TDocSetServices>().activateDoc) {
                Answers<TDocSetServices>().activateDoc(doc);
            }
        }
        if (HWND main = s.mainWindow()) SetActiveWindow(main);
    }
    if (entering && !s.fullScreenKeepsControlBoard() && s.mouseTool() == kPlainMouseTool)
        CommandManager().ExecuteCommand(kCmdNormalPointer);
    s.arrangeAfterFullScreen();
}

// The target counts as a footer when it is the footer of that very page; a null target or a
// missing page counts as a header. The chosen flag is scoped to the SetEditedHeaderFooter call.
void SwitchEditedHeaderFooter(TDoc& doc, TField* target, int32_t page) {
    const bool toFooter = target != nullptr && doc.GetPage(page) && target == doc.GetPage(page)->FooterField;
    TStateFlagScope going(doc, toFooter ? sfGoingToFooter : sfGoingToHeader, true);
    SetEditedHeaderFooter(doc, target, page);
}

// Stays on the same page and does nothing when no header or footer is being edited, its page is
// gone, or the page has no counterpart.
void SwitchHeaderAndFooter(TDoc& doc) {
    TPage* page = doc.EditedHeaderFooter ? doc.GetPage(doc.EditedHeaderFooterPage) : nullptr;
    if (!page) return;
    TField* other = doc.EditedHeaderFooter == page->HeaderField ? page->FooterField : page->HeaderField;
    if (other) SwitchEditedHeaderFooter(doc, other, doc.EditedHeaderFooterPage);
}

// The browse rule's view of the document's pages, laying out one more while not fully paginated.
struct TPagesContext {
    TDoc* doc;
    THeaderFooterPageRec rec;
};

// Turns a document page into the record that FindHeaderFooterPage reads. A missing page is
// paginated for from the last existing one: with 5 pages, index 5 calls Paginate(4, 5). Null ends
// the search. The answer points into the context, so the next call overwrites it.
const THeaderFooterPageRec* PageOfDoc(void* context, int32_t index) {
    auto* c = static_cast<TPagesContext*>(context);
    TDoc& doc = *c->doc;
    if (index < 0) return nullptr;
    if (!doc.GetPage(index)) doc.Paginate(std::max(doc.GetPageCount() - 1, 0), index);
    TPage* page = doc.GetPage(index);
    if (!page) return nullptr;
    // Walks back to the first page with the same recorded section. If pages 3 to 6 share a
    // section, index 5 gives first 3 and indexInSection 2.
    int32_t first = index;
    while (first > 0 && doc.GetPage(first - 1) && doc.GetPage(first - 1)->Section == page->Section) --first;
    c->rec.section = page->Section;
    c->rec.firstLineSection = page->GetSection();
    c->rec.header = page->HeaderField;
    c->rec.footer = page->FooterField;
    c->rec.indexInSection = index - first;
    const TSection* section = page->Section ? page->Section->GetPageSection() : nullptr;
    c->rec.startSlack = section ? (section->PageParams.DifferentFirstPage ? 1 : 0) +
                                      (section->PageParams.DifferentOddEven ? 1 : 0)
                                : 0;
    return &c->rec;
}

// What is edited now decides whether headers or footers are browsed. When the search finds
// nothing, the edit stays where it is.
void BrowseHeaderFooter(TDoc& doc, bool next) {
    TPage* page = doc.EditedHeaderFooter ? doc.GetPage(doc.EditedHeaderFooterPage) : nullptr;
    if (!page) return;
    const bool header = doc.EditedHeaderFooter == page->HeaderField;
    TPagesContext context{&doc, {}};
    const int32_t found = FindHeaderFooterPage(PageOfDoc, &context, doc.EditedHeaderFooterPage, header, next);
    if (found < 0) return;
    TPage* target = doc.GetPage(found);
    if (target) SwitchEditedHeaderFooter(doc, header ? target->HeaderField : target->FooterField, found);
}

// A checked command goes straight to the operation; otherwise the user is asked first, and an
// answer other than yes leaves the document untouched.
void SameAsPrevious(TDoc& doc) {
    if (CommandManager().IsCommandChecked(kCmdSameAsPrevious) != 1 &&
        MsgBoxOptional("Do you want to remove this header/footer and use that of the previous section instead?",
                       mkConfirmation, kSameAsPreviousMessage) != mrYes)
        return;
    RunOperation(doc, TSameAsPreviousArgs{});
}

// The last page whose top lies above the window's bottom (the page at the top without a window).
int32_t LastVisiblePage(TDoc& doc, int32_t scroll) {
    // Stays 0 when there is no window or its client area can't be read; the scroll position itself
    // is then the limit.
    int32_t height = 0;
    if (Answers<TLayoutWindowServices>().windowHandle) {
        RECT client{};
        if (GetClientRect(static_cast<HWND>(Answers<TLayoutWindowServices>().windowHandle(doc)), &client))
            height = client.bottom;
    }
    int32_t last = 0;
    for (int32_t i = 0; i < doc.GetPageCount(); ++i) {
        RECT rect{};
        doc.GetPageRect(i, rect);
        // With scroll 1000 and height 600, a page top of 1600 still counts and 1601 ends the loop.
        // Stopping here relies on page tops not decreasing with the index. A document without
        // pages gives 0.
        if (rect.top > scroll + height) break;
        last = i;
    }
    return last;
}

int32_t PageTop(TDoc& doc, int32_t index) {
    RECT rect{};
    doc.GetPageRect(index, rect);
    return rect.top;
}

// Calls the setter unchecked, relying on HandlesView having required it. The flag is flipped once,
// before the loop, so each document is reformatted under the new value.
void ToggleWhiteSpace() {
    Answers<TViewModeServices>().setViewFlags(ViewFlags() ^ kWhiteSpaceHidden);
    for (TDoc* doc : ViewedDocs()) {
        {
            TPaintingGuardScope guard;
            TStateFlagScope noScrolling(*doc, sfScrollStoreOnly, true);
            TStateFlagScope noCaretScroll(*doc, sfNoCaretScroll, true);
            TStateFlagScope keepShapes(*doc, sfKeepSelectedShapes, true);
            const int32_t scroll = doc->View().ScrollY;
            const int32_t page = LastVisiblePage(*doc, scroll);
            // The old top must be read before reformatting moves the pages, as it anchors the
            // scroll correction below.
            const int32_t oldTop = PageTop(*doc, page);
            ReformatAllDoc(*doc);
            // Lays out up to the anchor page again, so that its new top can be asked for.
            doc->Paginate(0, page);
            // Shifts the scroll by as much as the anchor page moved. With scroll 5000 and a top
            // going from 4800 to 4300, the new scroll is 4500, still 200 below the page top.
            doc->SetScrollTop(scroll + PageTop(*doc, page) - oldTop);
        }
        // Repaints after the inner block has closed, when the painting guard is lowered again.
        RepaintDoc(*doc);
    }
}

void ToggleSpotlight(TDoc& doc, int32_t id) {
    uint32_t option = Options().spotlightFlags;
    if (option & kSpotlightUnconfirmed) {
        // The settings must be confirmed in their dialog first; the mode changes only when they are.
        const auto confirm = Answers<TViewModeServices>().confirmSpotlightSettings;
        if (!confirm) {
            SayNotAvailableYet(id);
            return;
        }
        if (!confirm()) return;
        option = Options().spotlightFlags;  // as the user just confirmed them
    }
    doc.Spotlight = doc.Spotlight ? 0 : 1;
    if (option & kSpotlightArranges) {
        // Read before ArrangePages. On leaving, the new scroll is worked out from this value: 3000
        // on a screen 1080 high becomes 2460.
        const int32_t scroll = doc.View().ScrollY;
        doc.ArrangePages();
        if (doc.Spotlight) {
            doc.SetStateFlag(sfCentreSpotlight, true);
        } else {
            const int32_t screen = Answers<TViewModeServices>().screenHeight
                                       ? Answers<TViewModeServices>().screenHeight()
                                       : GetSystemMetrics(SM_CYSCREEN);
            TStateFlagScope noScrolling(doc, sfScrollStoreOnly, true);
            doc.SetScrollTop(scroll - screen / 2);
        }
    }
    RepaintDoc(doc);
}

// The orientation is stored in the view before the relayout is asked for. The last call passes it
// on as the default for new splits, and works without the relayout service.
void SetSplitOrientation(TDoc& doc, bool vertical) {
    doc.View().SplitVertical = vertical ? 1 : 0;
    if (Answers<TViewModeServices>().relayoutDoc) Answers<TViewModeServices>().relayoutDoc(doc);
    if (Answers<TViewModeServices>().takeSplitOrientation) Answers<TViewModeServices>().takeSplitOrientation(vertical);
}

void ToggleWindowViewFlag(uint32_t flag) {
    Answers<TViewModeServices>().setViewFlags(ViewFlags() ^ flag);
}

bool HandlesView(int32_t id) {
    switch (id) {
        case kCmdFullScreen: return HasFullScreen();
        case kCmdHideShowWhiteSpace:
        case kCmdDimInactivePane:
        case kCmdFollowLinksIntoNextPane: return HasViewFlags();
        case kCmdShowMoreSelections: return Answers<TViewFeatureServices>().showNextSelectedItem != nullptr;
        case kCmdSpotlightSettings: return CommandHook(id) != nullptr;  // its dialog, through its hook
        case kCmdSplitSettings: return CommandHook(id) != nullptr;  // the band's drop-down, through its hook
        default: return true;
    }
}

// Full screen and the two settings commands return early and skip the updateUI call at the end.
// The other commands reach it even when there is no current document and nothing was done.
void ExecuteView(int32_t id, void*) {
    if (id == kCmdSplitSettings || id == kCmdSpotlightSettings) {
        if (const TCommandHook hook = CommandHook(id)) hook(id);
        return;
    }
    TDoc* doc = CurrentDoc();
    if (id == kCmdFullScreen) {
        ToggleFullScreen();
        return;
    }
    if (id == kCmdCloseHeaderFooter) {
        CommandManager().ExecuteCommand(kCmdHeaderAndFooter);
    } else if (id == kCmdHideShowWhiteSpace) {
        ToggleWhiteSpace();
    } else if (id == kCmdDimInactivePane) {
        ToggleWindowViewFlag(kDimPane);
        RelayoutAll();
    } else if (id == kCmdFollowLinksIntoNextPane) {
        ToggleWindowViewFlag(kFollowPane);
    } else if (doc) {
        switch (id) {
            case kCmdHeaderAndFooter: {
                // Hidden white space is shown again before the header and footer mode is switched,
                // by way of the command so that open documents are laid out anew.
                if (ViewFlags() & kWhiteSpaceHidden) CommandManager().ExecuteCommand(kCmdHideShowWhiteSpace);
                TDocPosRec none{};
                none.ParIndex = kNoHeaderFooterPosition;
                SwitchHeaderFooterMode(*doc, nullptr, -1, none);
                break;
            }
            case kCmdShowHideDocumentText:
                doc->SetStateFlag(sfShowDocTextOff, !doc->GetStateFlag(sfShowDocTextOff));
                RepaintDoc(*doc);
                break;
            case kCmdSameAsPrevious: SameAsPrevious(*doc); break;
            case kCmdSwitchBetweenHeaderAndFooter: SwitchHeaderAndFooter(*doc); break;
            case kCmdShowPrevious:
            case kCmdShowNext: BrowseHeaderFooter(*doc, id == kCmdShowNext); break;
            case kCmdShowMoreSelections: Answers<TViewFeatureServices>().showNextSelectedItem(*doc); break;
            case kCmdDraftView:
            case kCmdDraftViewWrapToWindow:
                doc->SetStateFlag(sfNormalWidthStale, false);
                doc->SetViewMode(id == kCmdDraftView ? vmNormal : vmWeb);
                break;
            case kCmdPrintLayoutView: doc->SetViewMode(vmPageLayout); break;
            case kCmdSpotlight:
            case kCmdCloseSpotlight: ToggleSpotlight(*doc, id); break;
            case kCmdSplit:
            case kCmdCloseSplit: ToggleSplitView(*doc); break;
            case kCmdSwapPanes: SwapSplitPanes(*doc); break;
            case kCmdSwitchToInactivePane: SwitchSplitPane(*doc, false); break;
            case kCmdSplitHorizontally:
            case kCmdSplitVertically: SetSplitOrientation(*doc, id == kCmdSplitVertically); break;
            default: break;
        }
    }
    if (Answers<TCommandServices>().updateUI) Answers<TCommandServices>().updateUI();
}

}  // namespace

// Searches page by page from p in one direction for a page near its section's start whose header
// or footer differs from the edited one or belongs to another section. Null from pageAt, or
// running below index 0, ends it with -1.
int32_t FindHeaderFooterPage(THeaderFooterPageAt pageAt, void* context, int32_t p, bool header, bool next) {
    const THeaderFooterPageRec* from = pageAt(context, p);
    if (!from) return -1;
    // Copied out at once: pageAt may reuse one record for its answers, as PageOfDoc does, and then
    // from no longer describes page p after the next call.
    const void* section = from->section;
    const void* edited = header ? from->header : from->footer;
    for (int32_t i = next ? p + 1 : p - 1; i >= 0; i += next ? 1 : -1) {
        const THeaderFooterPageRec* page = pageAt(context, i);
        if (!page) return -1;
        const void* object = header ? page->header : page->footer;
        // Forwards, the section of the page's first line is compared; backwards, its recorded
        // section. The starting page goes by its recorded section in both directions.
        const void* pageSection = next ? page->firstLineSection : page->section;
        // The slack admits the extra starting pages of a section. With a different first page
        // alone it is 1, so the pages at index 0 and 1 within the section qualify and index 2 does
        // not.
        if (object && (pageSection != section || object != edited) && page->indexInSection <= page->startSlack)
            return i;
    }
    return -1;
}

void TPlacementBuffer::Store(const std::vector<HWND__*>& windows) {
    records_.clear();
    for (HWND window : windows) {
        WINDOWPLACEMENT placement{};
        // GetWindowPlacement needs the length set beforehand. A window whose placement can't be
        // read gets no record, and Restore then passes it over.
        placement.length = sizeof placement;
        if (!GetWindowPlacement(window, &placement)) continue;
        TWindowPlacementRec rec;
        rec.window = window;
        rec.length = sizeof placement;
        rec.flags = placement.flags;
        rec.showCmd = placement.showCmd;
        rec.minX = placement.ptMinPosition.x, rec.minY = placement.ptMinPosition.y;
        rec.maxX = placement.ptMaxPosition.x, rec.maxY = placement.ptMaxPosition.y;
        rec.left = placement.rcNormalPosition.left, rec.top = placement.rcNormalPosition.top;
        rec.right = placement.rcNormalPosition.right, rec.bottom = placement.rcNormalPosition.bottom;
        records_.push_back(rec);
    }
}

// Keeps the records findable when a window gets a new handle, since Restore matches by handle
// alone. An unknown old handle changes nothing.
void TPlacementBuffer::Rename(HWND old, HWND now) {
    for (TWindowPlacementRec& rec : records_)
        if (rec.window == old) rec.window = now;
}

void TPlacementBuffer::Restore(const std::vector<HWND__*>& windows) const {
    for (HWND window : windows) {
        if (!IsWindow(window)) continue;
        for (const TWindowPlacementRec& rec : records_) {
            if (rec.window != window) continue;
            WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
            placement.flags = rec.flags;
            placement.showCmd = rec.showCmd;
            placement.ptMinPosition = {rec.minX, rec.minY};
            placement.ptMaxPosition = {rec.maxX, rec.maxY};
            placement.rcNormalPosition = {rec.left, rec.top, rec.right, rec.bottom};
            SetWindowPlacement(window, &placement);
            break;
        }
    }
}

// One buffer for the whole program, made at its first use; it has to outlive the command, as it is
// filled on entering full screen and read on leaving.
TPlacementBuffer& DocPlacements() {
    static TPlacementBuffer buffer;
    return buffer;
}

std::vector<int> ReparentOrder(int count, bool onlyOneMaximized) {
    std::vector<int> order;
    if (onlyOneMaximized && count == 1) return {0};
    for (int i = count; i-- > 0;) order.push_back(i);
    return order;
}

void InstallViewModeCommands() {
    // the view commands from Full Screen to the last of the split view
    RegisterCommandExecutor({kCmdFullScreen, kCmdSwitchToInactivePane, ExecuteView, HandlesView});
}
