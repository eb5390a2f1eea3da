// The window commands. "Minimize all" keeps its mark and each window's earlier state on the window itself, so a
// window closed in between simply drops out, and one restored by hand is left alone by the undo.
#include "commands/WindowCommands.h"

#include <windows.h>

#include "commands/CommandExecution.h"
#include "commands/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/DocSetServices.h"
#include "commands/PartlyBuiltCommands.h"
#include "foundation/Options.h"

namespace {

// Carries out the MDI window commands: arranging, minimizing all and undoing that, activating a
// document, and managing the side-by-side pair. ExecuteWindow receives the id and either messages
// the MDI client, calls a helper, or turns the id's offset within a range into an index or a
// state. Everything outside is reached through hooks obtained with Answers, and HandlesWindow
// tests the ones that ExecuteWindow's paths call unchecked. The two minimize rules only decide on
// plain records; their callers collect those records, write or remove the marks, and then change
// the windows.
constexpr int32_t kWindowFirst = kCmdFirstWindow, kWindowLast = kCmdLastWindow;
// Two groups here are ranges whose offset carries the argument: kActivateFirst to kActivateLast
// gives an open document's index, and kStateFirst to kStateLast gives a window state. Renumbering
// either group changes what its commands act on.
enum : int32_t {
    kCascade = 90000, kTileHorizontal = 90020, kTileVertical = 90040, kMinimizeAll = 90060,
    kUndoMinimizeAll = 90080, kActivateDocument = 90100, kActivateFirst = 90105, kActivateLast = 90113,
    kStateFirst = 90160, kStateLast = 90162, kSideBySide = 90400, kSyncScrolling = 90401,
    kTileSideHorizontally = 90402, kTileSideVertically = 90403, kRestoreSideBySide = 90405, kSwapWindows = 90406,
    kCloseSideBySide = 90407,
};
// Bits of the "Internal" "Flags" option.
constexpr uint32_t kSyncScrollFlag = 0x1000, kStackedPairFlag = 0x80000;
constexpr int32_t kActivateWindowTopic = 35000;

// The mark of "Minimize all": the remembered state plus one.
const char kMinimizedMark[] = "VelmoranMinimizedBy";

void UpdateUI() {
    if (Answers<TCommandServices>().updateUI) Answers<TCommandServices>().updateUI();
}
void RequestUIUpdate() {
    if (Answers<TCommandServices>().requestUIUpdate) Answers<TCommandServices>().requestUIUpdate();
}

// A missing property reads as zero, which is why the stored value is the state plus one: a
// remembered state 0 is stored as 1 and still counts as a mark. remembered is filled in only for a
// marked window.
TMinimizeRec RecordOf(HWND window) {
    TMinimizeRec rec;
    rec.state = WindowStateOf(window);
    const auto mark = reinterpret_cast<uintptr_t>(GetPropA(window, kMinimizedMark));
    rec.marked = mark != 0;
    if (rec.marked) rec.remembered = static_cast<uint8_t>(mark - 1);
    return rec;
}

void MinimizeAll() {
    TWindowAnimationOff animation;
    const std::vector<HWND> windows = DocumentWindows(Answers<TWindowCommandServices>().mdiClient());
    std::vector<TMinimizeRec> recs;
    for (HWND window : windows) recs.push_back(RecordOf(window));
    // The rule updates recs as well as returning the order, so the marks written below come from
    // the changed records. Every mark is in place before the first window is minimized.
    const std::vector<int> order = MinimizeAllRule(recs);
    for (size_t i = 0; i < windows.size(); ++i) {
        if (recs[i].marked)
            SetPropA(windows[i], kMinimizedMark, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(recs[i].remembered) + 1));
    }
    // order holds indexes into windows, so the list must stay as it was when the records were
    // taken; recs and windows run in parallel.
    for (int index : order) SetWindowState(windows[static_cast<size_t>(index)], wsMinimized);
    if (!order.empty()) UpdateUI();
}

void UndoMinimizeAll() {
    TWindowAnimationOff animation;
    const std::vector<HWND> windows = DocumentWindows(Answers<TWindowCommandServices>().mdiClient());
    std::vector<TMinimizeRec> recs;
    for (HWND window : windows) recs.push_back(RecordOf(window));
    const std::vector<int> order = UndoMinimizeAllRule(recs);
    // The marks come off all windows, including those whose state will not change, so a second
    // undo finds nothing to do. The states needed below are already held in recs.
    for (HWND window : windows) RemovePropA(window, kMinimizedMark);
    for (int index : order) SetWindowState(windows[static_cast<size_t>(index)], recs[static_cast<size_t>(index)].remembered);
    if (!order.empty()) UpdateUI();
}

// A null document is ignored, so callers can pass on the result of a lookup or a choice without
// testing it.
void Activate(TDoc* doc) {
    if (doc && Answers<TDocSetServices>().activateDoc) Answers<TDocSetServices>().activateDoc(doc);
}

// Counts up to the first index for which openDoc gives null, so the hook must be set and must
// answer null past the last document.
int OpenDocCount() {
    int count = 0;
    while (Answers<TWindowCommandServices>().openDoc(count)) ++count;
    return count;
}

bool SideBySideOn() {
    return Answers<TWindowCommandServices>().sideBySideDoc(0) && Answers<TWindowCommandServices>().sideBySideDoc(1);
}

// With a pair already on, the command only dissolves it. Otherwise the current document needs a
// partner: with exactly two documents open it is the other one, and with any other count the user
// is asked, if a chooser is there.
void ToggleSideBySide(int32_t id) {
    if (SideBySideOn()) {
        Answers<TWindowCommandServices>().setSideBySide(nullptr, nullptr);
        return;
    }
    TDoc* current = CurrentDoc();
    if (!current) return;
    TDoc* other = nullptr;
    if (OpenDocCount() == 2) {
        other = Answers<TWindowCommandServices>().openDoc(0) == current ? Answers<TWindowCommandServices>().openDoc(1)
                                                                        : Answers<TWindowCommandServices>().openDoc(0);
    } else if (Answers<TWindowCommandServices>().chooseOpenDocument) {
        other = Answers<TWindowCommandServices>().chooseOpenDocument("View Side by Side With ...", 0, current);
    } else {
        SayNotAvailableYet(id);
        return;
    }
    // No choice, or the current document chosen as its own partner, leaves everything as it was.
    if (other && other != current) Answers<TWindowCommandServices>().setSideBySide(current, other);
}

// The flag flips even when there is no pair. With a pair, the present offset is recorded whether
// the flag was turned on or off: tops of 100 and 250 give a distance of 150 for the first document
// and -150 for the second.
void ToggleSyncScrolling() {
    Options().internal.flags ^= kSyncScrollFlag;
    TDoc* first = Answers<TWindowCommandServices>().sideBySideDoc(0);
    TDoc* second = Answers<TWindowCommandServices>().sideBySideDoc(1);
    if (first && second && Answers<TWindowCommandServices>().scrollTop &&
        Answers<TWindowCommandServices>().setScrollDistance) {
        const int32_t distance =
            Answers<TWindowCommandServices>().scrollTop(second) - Answers<TWindowCommandServices>().scrollTop(first);
        Answers<TWindowCommandServices>().setScrollDistance(first, distance);
        Answers<TWindowCommandServices>().setScrollDistance(second, -distance);
    }
    RequestUIUpdate();
}

// Sets the same two documents as the pair again, in the same order; without a full pair nothing
// happens.
void RestoreSideBySide() {
    TDoc* first = Answers<TWindowCommandServices>().sideBySideDoc(0);
    TDoc* second = Answers<TWindowCommandServices>().sideBySideDoc(1);
    if (first && second) Answers<TWindowCommandServices>().setSideBySide(first, second);
}

void SwapWindows() {
    TDoc* first = Answers<TWindowCommandServices>().sideBySideDoc(0);
    TDoc* second = Answers<TWindowCommandServices>().sideBySideDoc(1);
    if (!first || !second) return;
    // first and second were read before this call, so the placements below are exchanged between
    // the same two windows whatever order the pair has afterwards.
    Answers<TWindowCommandServices>().swapSideBySide();
    HWND a = Answers<TWindowCommandServices>().windowOfDoc(first),
         b = Answers<TWindowCommandServices>().windowOfDoc(second);
    if (!a || !b) return;
    WINDOWPLACEMENT pa{}, pb{};
    // GetWindowPlacement requires length to be set beforehand. Both placements are read before
    // either is written, otherwise the second window would be given back its own.
    pa.length = pb.length = sizeof(WINDOWPLACEMENT);
    if (!GetWindowPlacement(a, &pa) || !GetWindowPlacement(b, &pb)) return;
    SetWindowPlacement(a, &pb);
    SetWindowPlacement(b, &pa);
}

bool HasSideBySide() {
    return Answers<TWindowCommandServices>().sideBySideDoc && Answers<TWindowCommandServices>().setSideBySide;
}

// Whether the command's every path has what it needs; identifiers without a case always run (doing nothing).
bool HandlesWindow(int32_t id) {
    // ExecuteWindow calls these hooks without testing them, so a new call on one of its paths
    // needs its hook added here. Hooks that are tested at the call, such as scrollTop or the
    // chooser for a side-by-side partner, are left out on purpose of the conditions for those
    // commands.
    switch (id) {
        case kCascade: case kTileHorizontal: case kTileVertical: case kMinimizeAll:
        case kUndoMinimizeAll: return Answers<TWindowCommandServices>().mdiClient != nullptr;
        case kActivateDocument:
            return Answers<TWindowCommandServices>().chooseOpenDocument && Answers<TDocSetServices>().activateDoc;
        case kSideBySide:
        case kCloseSideBySide: return HasSideBySide() && Answers<TWindowCommandServices>().openDoc;
        case kSyncScrolling: case kTileSideHorizontally: case kTileSideVertically: case kRestoreSideBySide:
            return HasSideBySide();
        case kSwapWindows:
            return HasSideBySide() && Answers<TWindowCommandServices>().swapSideBySide &&
                   Answers<TWindowCommandServices>().windowOfDoc;
        default: break;
    }
    if (id >= kActivateFirst && id <= kActivateLast)
        return Answers<TWindowCommandServices>().openDoc && Answers<TDocSetServices>().activateDoc;
    if (id >= kStateFirst && id <= kStateLast) return Answers<TWindowCommandServices>().mdiClient != nullptr;
    return true;
}

void ExecuteWindow(int32_t id, void*) {
    switch (id) {
        case kCascade: SendMessageA(Answers<TWindowCommandServices>().mdiClient(), WM_MDICASCADE, 0, 0); return;
        case kTileHorizontal:
            SendMessageA(Answers<TWindowCommandServices>().mdiClient(), WM_MDITILE, MDITILE_HORIZONTAL, 0);
            return;
        case kTileVertical:
            SendMessageA(Answers<TWindowCommandServices>().mdiClient(), WM_MDITILE, MDITILE_VERTICAL, 0);
            return;
        case kMinimizeAll: MinimizeAll(); return;
        case kUndoMinimizeAll: UndoMinimizeAll(); return;
        case kActivateDocument:
            Activate(
                Answers<TWindowCommandServices>().chooseOpenDocument("Activate Window", kActivateWindowTopic, nullptr));
            return;
        case kSideBySide: case kCloseSideBySide: ToggleSideBySide(id); return;
        case kSyncScrolling: ToggleSyncScrolling(); return;
        // The flag is written before the pair is set again, so setSideBySide runs with the new
        // value already in the options.
        case kTileSideHorizontally: case kTileSideVertically:
            if (id == kTileSideHorizontally)
                Options().internal.flags |= kStackedPairFlag;
            else
                Options().internal.flags &= ~kStackedPairFlag;
            RestoreSideBySide();
            return;
        case kRestoreSideBySide: RestoreSideBySide(); return;
        case kSwapWindows: SwapWindows(); return;
        default: break;
    }
    if (id >= kActivateFirst && id <= kActivateLast) {
        // The offset is the document index: 90105 asks for document 0 and 90107 for document 2. An
        // index past the last open document gives null, which Activate ignores.
        Activate(Answers<TWindowCommandServices>().openDoc(id - kActivateFirst));
    } else if (id >= kStateFirst && id <= kStateLast) {
        HWND active =
            reinterpret_cast<HWND>(SendMessageA(Answers<TWindowCommandServices>().mdiClient(), WM_MDIGETACTIVE, 0, 0));
        // The MDI client answers null when it has no active child.
        if (!active) return;
        TWindowAnimationOff animation;
        // The offset is used directly as the state, so 90161 asks for state 1; the range must keep
        // the order of the state values.
        SetWindowState(active, static_cast<uint8_t>(id - kStateFirst));
    }
}

}  // namespace

// Works from the last record to the first, which for DocumentWindows means from the bottom of the
// z-order up. Of three windows with the middle one already minimized, the result is 2, 0.
std::vector<int> MinimizeAllRule(std::vector<TMinimizeRec>& windows) {
    std::vector<int> order;
    for (size_t i = windows.size(); i-- > 0;) {
        TMinimizeRec& rec = windows[i];
        // An already minimized window keeps its record untouched. A mark from an earlier run
        // therefore still holds the state from before that run, and a window minimized by hand
        // stays unmarked.
        if (rec.state == wsMinimized) continue;
        rec.remembered = rec.state;
        rec.marked = true;
        order.push_back(static_cast<int>(i));
    }
    return order;
}

std::vector<int> UndoMinimizeAllRule(std::vector<TMinimizeRec>& windows) {
    std::vector<int> order;
    for (size_t i = windows.size(); i-- > 0;) {
        TMinimizeRec& rec = windows[i];
        // Only marked windows whose state differs from the remembered one are returned. The mark
        // is cleared in every record, but remembered stays, because the caller reads it
        // afterwards.
        if (rec.marked && rec.state != rec.remembered) order.push_back(static_cast<int>(i));
        rec.marked = false;
    }
    return order;
}

// Lists the direct children from the top of the z-order down; a null client gives an empty list.
std::vector<HWND__*> DocumentWindows(HWND__* mdiClient) {
    std::vector<HWND> windows;
    if (!mdiClient) return windows;
    for (HWND child = GetWindow(mdiClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (!GetWindow(child, GW_OWNER)) windows.push_back(child);  // icon titles are owned
    return windows;
}

uint8_t WindowStateOf(HWND__* window) {
    if (IsIconic(window)) return wsMinimized;
    if (IsZoomed(window)) return wsMaximized;
    return wsNormal;
}

void SetWindowState(HWND__* window, uint8_t state) {
    // A window already in the wanted state is not shown again.
    if (WindowStateOf(window) == state) return;
    switch (state) {
        case wsMinimized: ShowWindow(window, SW_MINIMIZE); break;
        case wsMaximized: ShowWindow(window, SW_MAXIMIZE); break;
        default:
            ShowWindow(window, SW_RESTORE);
            if (IsZoomed(window)) ShowWindow(window, SW_RESTORE);  // a minimised maximised window comes back maximised
            break;
    }
}

// Counts marks, not minimized windows: a marked window restored by hand still counts until the
// undo removes its mark.
int MinimizedByCommand(HWND__* mdiClient) {
    int count = 0;
    for (HWND window : DocumentWindows(mdiClient))
        if (GetPropA(window, kMinimizedMark)) ++count;
    return count;
}

void InstallWindowCommands() {
    RegisterCommandExecutor({kWindowFirst, kWindowLast, ExecuteWindow, HandlesWindow});
}
