// The window commands. "Minimize all" keeps its mark and each window's earlier state on the window itself, so a
// window closed in between simply drops out, and one restored by hand is left alone by the undo.
#include "commands/executors/WindowCommands.h"

#include <windows.h>

#include "commands/CommandExecution.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/DocSetServices.h"
#include "commands/executors/PartlyBuiltCommands.h"
#include "foundation/CommandIds.h"
#include "foundation/HelpTopics.h"
#include "foundation/settings/Options.h"

namespace {

// Bits of the "Internal" "Flags" option.
constexpr uint32_t kSyncScrollFlag = 0x1000, kStackedPairFlag = 0x80000;

// The mark of "Minimize all": the remembered state plus one.
const char kMinimizedMark[] = "VelmoranMinimizedBy";

void UpdateUI() {
    if (Answers<TCommandServices>().updateUI) Answers<TCommandServices>().updateUI();
}
void RequestUIUpdate() {
    if (Answers<TCommandServices>().requestUIUpdate) Answers<TCommandServices>().requestUIUpdate();
}

// Reads the state and the mark of a window. The mark is the state plus one because GetPropA
// answers null for a missing property: a stored 1 means state 0, and 0 means no mark.
TMinimizeRec RecordOf(HWND window) {
    TMinimizeRec rec;
    rec.state = WindowStateOf(window);
    const auto mark = reinterpret_cast<uintptr_t>(GetPropA(window, kMinimizedMark));
    rec.marked = mark != 0;
    if (rec.marked) rec.remembered = static_cast<uint8_t>(mark - 1);
    return rec;
}

// Records the windows first, lets MinimizeAllRule decide, writes the marks, and minimises last.
// The earlier states have to be read before a window is minimised, as they are what the undo goes
// back to.
void MinimizeAll() {
    TWindowAnimationOff animation;
    const std::vector<HWND> windows = DocumentWindows(Answers<TWindowCommandServices>().mdiClient());
    std::vector<TMinimizeRec> recs;
    for (HWND window : windows) recs.push_back(RecordOf(window));
    const std::vector<int> order = MinimizeAllRule(recs);
    // Goes through the whole list, not just the order, so a window marked by an earlier run gets
    // its old value written again. One the user minimised has no mark and gets none.
    for (size_t i = 0; i < windows.size(); ++i) {
        if (recs[i].marked)
            SetPropA(windows[i], kMinimizedMark, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(recs[i].remembered) + 1));
    }
    for (int index : order) SetWindowState(windows[static_cast<size_t>(index)], dwsMinimized);
    if (!order.empty()) UpdateUI();
}

// The mirror of MinimizeAll. The rule clears the marks in the records but leaves remembered alone,
// so the loop below can still read the state to go back to.
void UndoMinimizeAll() {
    TWindowAnimationOff animation;
    const std::vector<HWND> windows = DocumentWindows(Answers<TWindowCommandServices>().mdiClient());
    std::vector<TMinimizeRec> recs;
    for (HWND window : windows) recs.push_back(RecordOf(window));
    const std::vector<int> order = UndoMinimizeAllRule(recs);
    // The marks go from each listed window, including those whose state needs no change; a
    // leftover mark would count in MinimizedByCommand and steer a later undo.
    for (HWND window : windows) RemovePropA(window, kMinimizedMark);
    for (int index : order) SetWindowState(windows[static_cast<size_t>(index)], recs[static_cast<size_t>(index)].remembered);
    if (!order.empty()) UpdateUI();
}

void Activate(TDoc* doc) {
    if (doc && Answers<TDocSetServices>().activateDoc) Answers<TDocSetServices>().activateDoc(doc);
}

// Counts by asking for index after index, so it relies on openDoc answering null past the last
// document.
int OpenDocCount() {
    int count = 0;
    while (Answers<TWindowCommandServices>().openDoc(count)) ++count;
    return count;
}

bool SideBySideOn() {
    return Answers<TWindowCommandServices>().sideBySideDoc(0) && Answers<TWindowCommandServices>().sideBySideDoc(1);
}

// An existing pair is simply dissolved. Otherwise the current document becomes the first of the
// pair: with exactly two open, the other one is taken without asking; with another number the user
// chooses, if the chooser is installed.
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
    // Guards against a cancelled choice and against pairing a document with itself.
    if (other && other != current) Answers<TWindowCommandServices>().setSideBySide(current, other);
}

void ToggleSyncScrolling() {
    Options().internal.flags ^= kSyncScrollFlag;
    TDoc* first = Answers<TWindowCommandServices>().sideBySideDoc(0);
    TDoc* second = Answers<TWindowCommandServices>().sideBySideDoc(1);
    if (first && second && Answers<TWindowCommandServices>().scrollTop &&
        Answers<TWindowCommandServices>().setScrollDistance) {
        // The distance is seen from each side. With scroll tops of 100 and 400 the first document
        // gets 300 and the second -300. It is taken anew at each toggle, whether synchronising
        // goes on or off.
        const int32_t distance =
            Answers<TWindowCommandServices>().scrollTop(second) - Answers<TWindowCommandServices>().scrollTop(first);
        Answers<TWindowCommandServices>().setScrollDistance(first, distance);
        Answers<TWindowCommandServices>().setScrollDistance(second, -distance);
    }
    RequestUIUpdate();
}

// Sets the same pair again to have it arranged anew; without a complete pair it does nothing.
void RestoreSideBySide() {
    TDoc* first = Answers<TWindowCommandServices>().sideBySideDoc(0);
    TDoc* second = Answers<TWindowCommandServices>().sideBySideDoc(1);
    if (first && second) Answers<TWindowCommandServices>().setSideBySide(first, second);
}

// Exchanges the two documents' places in the pair and then their window placements. The documents
// are fetched before the swap, so first and second keep meaning the same documents throughout.
void SwapWindows() {
    TDoc* first = Answers<TWindowCommandServices>().sideBySideDoc(0);
    TDoc* second = Answers<TWindowCommandServices>().sideBySideDoc(1);
    if (!first || !second) return;
    Answers<TWindowCommandServices>().swapSideBySide();
    HWND a = Answers<TWindowCommandServices>().windowOfDoc(first),
         b = Answers<TWindowCommandServices>().windowOfDoc(second);
    if (!a || !b) return;
    WINDOWPLACEMENT pa{}, pb{};
    pa.length = pb.length = sizeof(WINDOWPLACEMENT);
    // Both placements are read before either is set; otherwise the second window would be given
    // back its own.
    if (!GetWindowPlacement(a, &pa) || !GetWindowPlacement(b, &pb)) return;
    SetWindowPlacement(a, &pb);
    SetWindowPlacement(b, &pa);
}

bool HasSideBySide() {
    return Answers<TWindowCommandServices>().sideBySideDoc && Answers<TWindowCommandServices>().setSideBySide;
}

// Whether the command's every path has what it needs; identifiers without a case always run (doing nothing).
bool HandlesWindow(int32_t id) {
    switch (id) {
        case kCmdCascade:
        case kCmdTileHorizontal:
        case kCmdTileVertical:
        case kCmdMinimizeAll:
        case kCmdUndoMinimizeAll: return Answers<TWindowCommandServices>().mdiClient != nullptr;
        case kCmdActivateDocument:
            return Answers<TWindowCommandServices>().chooseOpenDocument && Answers<TDocSetServices>().activateDoc;
        case kCmdViewSideBySide:
        // Also needs openDoc, which ToggleSideBySide uses for counting and picking the partner.
        // The chooser is not required here, because its absence is dealt with when the command
        // runs.
        case kCmdCloseSideBySide: return HasSideBySide() && Answers<TWindowCommandServices>().openDoc;
        case kCmdSynchronizedScrolling:
        case kCmdTileHorizontally:
        case kCmdTileVertically:
        case kCmdRestoreSideBySide: return HasSideBySide();
        case kCmdSwapWindows:
            return HasSideBySide() && Answers<TWindowCommandServices>().swapSideBySide &&
                   Answers<TWindowCommandServices>().windowOfDoc;
        default: break;
    }
    if (id >= kCmdFirstActivateDocument && id <= kCmdLastActivateDocument)
        return Answers<TWindowCommandServices>().openDoc && Answers<TDocSetServices>().activateDoc;
    if (id >= kCmdFirstDocumentWindowState && id <= kCmdLastDocumentWindowState)
        return Answers<TWindowCommandServices>().mdiClient != nullptr;
    return true;
}

void ExecuteWindow(int32_t id, void*) {
    switch (id) {
        case kCmdCascade: SendMessageA(Answers<TWindowCommandServices>().mdiClient(), WM_MDICASCADE, 0, 0); return;
        case kCmdTileHorizontal:
            SendMessageA(Answers<TWindowCommandServices>().mdiClient(), WM_MDITILE, MDITILE_HORIZONTAL, 0);
            return;
        case kCmdTileVertical:
            SendMessageA(Answers<TWindowCommandServices>().mdiClient(), WM_MDITILE, MDITILE_VERTICAL, 0);
            return;
        case kCmdMinimizeAll: MinimizeAll(); return;
        case kCmdUndoMinimizeAll: UndoMinimizeAll(); return;
        case kCmdActivateDocument:
            Activate(
                Answers<TWindowCommandServices>().chooseOpenDocument("Activate Window", kHelpActivateWindow, nullptr));
            return;
        case kCmdViewSideBySide:
        case kCmdCloseSideBySide: ToggleSideBySide(id); return;
        case kCmdSynchronizedScrolling: ToggleSyncScrolling(); return;
        case kCmdTileHorizontally:
        case kCmdTileVertically:
            // The flag is changed before the pair is set again, so the new arrangement can go by
            // it. Without a pair the choice is still kept in the options.
            if (id == kCmdTileHorizontally)
                Options().internal.flags |= kStackedPairFlag;
            else
                Options().internal.flags &= ~kStackedPairFlag;
            RestoreSideBySide();
            return;
        case kCmdRestoreSideBySide: RestoreSideBySide(); return;
        case kCmdSwapWindows: SwapWindows(); return;
        default: break;
    }
    if (id >= kCmdFirstActivateDocument && id <= kCmdLastActivateDocument) {
        // The first identifier of the range means document 0. An identifier past the last open
        // document gives null, which Activate ignores.
        Activate(Answers<TWindowCommandServices>().openDoc(id - kCmdFirstActivateDocument));
    } else if (id >= kCmdFirstDocumentWindowState && id <= kCmdLastDocumentWindowState) {
        HWND active =
            reinterpret_cast<HWND>(SendMessageA(Answers<TWindowCommandServices>().mdiClient(), WM_MDIGETACTIVE, 0, 0));
        if (!active) return;
        TWindowAnimationOff animation;
        // The offset within the range is used as the window state itself, so the order of these
        // identifiers has to match the values of the dws constants.
        SetWindowState(active, static_cast<uint8_t>(id - kCmdFirstDocumentWindowState));
    }
}

}  // namespace

// Goes from last to first and skips windows already minimised, leaving their records as they were.
// For normal, minimised, maximised the order is 2, 0, and those two are marked with their states.
std::vector<int> MinimizeAllRule(std::vector<TMinimizeRec>& windows) {
    std::vector<int> order;
    for (size_t i = windows.size(); i-- > 0;) {
        TMinimizeRec& rec = windows[i];
        if (rec.state == dwsMinimized) continue;
        rec.remembered = rec.state;
        rec.marked = true;
        order.push_back(static_cast<int>(i));
    }
    return order;
}

// A window is listed when it is marked and its state differs from the remembered one; one already
// back in that state needs no change. The marks are cleared in the records either way.
std::vector<int> UndoMinimizeAllRule(std::vector<TMinimizeRec>& windows) {
    std::vector<int> order;
    for (size_t i = windows.size(); i-- > 0;) {
        TMinimizeRec& rec = windows[i];
        if (rec.marked && rec.state != rec.remembered) order.push_back(static_cast<int>(i));
        rec.marked = false;
    }
    return order;
}

// Lists the client's direct children from the top of the Z order down. A null client gives an
// empty list.
std::vector<HWND__*> DocumentWindows(HWND__* mdiClient) {
    std::vector<HWND> windows;
    if (!mdiClient) return windows;
    for (HWND child = GetWindow(mdiClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (!GetWindow(child, GW_OWNER)) windows.push_back(child);  // icon titles are owned
    return windows;
}

uint8_t WindowStateOf(HWND__* window) {
    if (IsIconic(window)) return dwsMinimized;
    if (IsZoomed(window)) return dwsMaximized;
    return dwsNormal;
}

// Leaves a window alone that is already in the state asked for. Values other than minimised and
// maximised are treated as normal.
void SetWindowState(HWND__* window, uint8_t state) {
    if (WindowStateOf(window) == state) return;
    switch (state) {
        case dwsMinimized: ShowWindow(window, SW_MINIMIZE); break;
        case dwsMaximized: ShowWindow(window, SW_MAXIMIZE); break;
        default:
            ShowWindow(window, SW_RESTORE);
            if (IsZoomed(window)) ShowWindow(window, SW_RESTORE);  // a minimised maximised window comes back maximised
            break;
    }
}

// Counts marks, not states: a window the user has restored by hand still counts until the undo
// removes its mark.
int MinimizedByCommand(HWND__* mdiClient) {
    int count = 0;
    for (HWND window : DocumentWindows(mdiClient))
        if (GetPropA(window, kMinimizedMark)) ++count;
    return count;
}

void InstallWindowCommands() {
    RegisterCommandExecutor({kCmdFirstWindow, kCmdLastWindow, ExecuteWindow, HandlesWindow});
}
