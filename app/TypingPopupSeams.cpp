/*
 * Connects typing pop-ups, hot keys and fast navigation to the shell through tables of function
 * pointers. The small functions forward to FastNavSlots() or read the options and keep no state of
 * their own. For three tables, installing reads the current set, fills in its own members and puts
 * the set back; the fast-navigation table is written whole. Removal mirrors this, clearing a
 * merged member only while it still points here.
 */
#include "app/TypingPopupSeams.h"

#include "app/OptionsHolder.h"
#include "commands/CommandServices.h"
#include "commands/DocSetServices.h"
#include "commands/hotkeys/HotKeyServices.h"
#include "docwindow/FastNavigation.h"
#include "docwindow/TypingPopups.h"
#include "document/DocPos.h"
#include "foundation/settings/Options.h"
#include "tools/spelling/RadedEzav.h"

namespace {

constexpr int kClipLibraryTab = 10;  // of the Control Board

// The Control Board shows with its clip library tab: the panel keeps the library current.
bool ClipPanelShown() {
    // With the Control Board hidden the answer is false at once, and its tab is not asked about.
    return Options().view.controlBoard && IsControlBoardTabShown(kClipLibraryTab);
}

void PruneSlots() {
    FastNavSlots().Prune();
}

TDoc* SlotDoc(int32_t slot) {
    return FastNavSlots().SlotDoc(slot);
}

// Ctrl+digit: the slot's document comes to the front with its marks selected.
bool GoToSlot(int index) {
    return FastNavSlots().GoTo(index);
}

void ClearSlot(int32_t slot) {
    FastNavSlots().Clear(slot);
}

// Where the slot's first mark starts in its document.
bool SlotPlace(int32_t slot, TDocPosRec& place) {
    // Only the start of the range is passed on. A slot without a first mark returns false and
    // leaves place untouched.
    TDocRangeRec range{};
    if (!FastNavSlots().FirstMarkRange(slot, range)) return false;
    place = range.StartPos;
    return true;
}

}  // namespace

void InstallTypingPopupSeams() {
    TCommandServices commands = Answers<TCommandServices>();
    commands.closeTypingPopups = CloseTypingPopups;
    Install<TCommandServices>(commands);
    TTypingPopupServices popups = Answers<TTypingPopupServices>();
    popups.clipPanelShown = ClipPanelShown;
    popups.wordCompletions = UpdateRadedEzav;
    Install<TTypingPopupServices>(popups);
    THotKeyServices hotKeys = Answers<THotKeyServices>();
    hotKeys.goToFastNavSlot = GoToSlot;
    Install<THotKeyServices>(hotKeys);
    // Nothing is merged here, so a member added to this table has to be filled in on this line.
    Install<TFastNavServices>({.prune = PruneSlots, .slotDoc = SlotDoc, .slotPlace = SlotPlace, .clearSlot = ClearSlot});
}

void RemoveTypingPopupSeams() {
    TCommandServices commands = Answers<TCommandServices>();
    if (commands.closeTypingPopups == CloseTypingPopups) commands.closeTypingPopups = nullptr;
    Install<TCommandServices>(commands);
    TTypingPopupServices popups = Answers<TTypingPopupServices>();
    if (popups.clipPanelShown == ClipPanelShown) popups.clipPanelShown = nullptr;
    if (popups.wordCompletions == UpdateRadedEzav) popups.wordCompletions = nullptr;
    Install<TTypingPopupServices>(popups);
    THotKeyServices hotKeys = Answers<THotKeyServices>();
    if (hotKeys.goToFastNavSlot == GoToSlot) hotKeys.goToFastNavSlot = nullptr;
    Install<THotKeyServices>(hotKeys);
    // Replaced by an empty set without checking who installed the present one, unlike the three
    // tables above.
    Install<TFastNavServices>({});
}
