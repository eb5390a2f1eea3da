// TApp: the cursor table. Each index names a system cursor or a cursor resource of the program; the
// handle is loaded on first use and kept.
#include <windows.h>

#include "framework/application/App.h"

namespace {

// A system cursor by its predefined identifier, or a resource cursor of the program by name.
struct TCursorEntry {
    uint16_t systemId;  // 0 for a resource cursor
    const char* name;   // the resource name; nil for a system cursor
};

constexpr TCursorEntry System(uint16_t id) {
    return {id, nullptr};
}
constexpr TCursorEntry Resource(const char* name) {
    return {0, name};
}

// Index 1 first. The system identifiers: 32512 arrow, 32513 I-beam, 32514 wait, 32642 north-west to
// south-east, 32643 north-east to south-west, 32644 west-east, 32645 north-south, 32648 no, 32649 hand.
const TCursorEntry kCursorTable[kCursorCount] = {
    System(32512),                 // 1 arrow
    System(32643),                 // 2 sizing north-east to south-west
    System(32645),                 // 3 sizing north-south
    System(32642),                 // 4 sizing north-west to south-east
    System(32644),                 // 5 sizing west-east
    System(32514),                 // 6 wait
    System(32648),                 // 7 no drop
    Resource("DragText"),          // 8 text dragging
    System(32513),                 // 9 I-beam
    Resource("ItCar"),             // 10
    Resource("SelLine"),           // 11
    Resource("DupText"),           // 12
    Resource("FBrNormCar"),        // 13
    Resource("FBrItCar"),          // 14
    Resource("FBrNormArr"),        // 15
    Resource("FBrSelLine"),        // 16
    Resource("Hand"),              // 17
    Resource("Fist"),              // 18
    Resource("MagnGlass"),         // 19
    System(32649),                 // 20 hand
    Resource("HltNormCar"),        // 21
    Resource("HltItCar"),          // 22
    Resource("HltNormArr"),        // 23
    Resource("HltSelLine"),        // 24
    Resource("FntClrNormCar"),     // 25
    Resource("FntClrItCar"),       // 26
    Resource("FntClrNormArr"),     // 27
    Resource("FntClrSelLine"),     // 28
    Resource("FmtPick"),           // 29
    Resource("WhlScl00"),          // 30
    Resource("WhlScl01"),          // 31
    Resource("WhlScl02"),          // 32
    Resource("WhlScl10"),          // 33
    Resource("WhlScl11"),          // 34
    Resource("WhlScl12"),          // 35
    Resource("WhlScl20"),          // 36
    Resource("WhlScl21"),          // 37
    Resource("WhlScl22"),          // 38
    Resource("WhlScl11Stat"),      // 39
    Resource("DragRmv"),           // 40
    Resource("ShiftHor"),          // 41
    Resource("SelBul"),            // 42
    Resource("Footnote"),          // 43
    Resource("HideWhiteSpace"),    // 44
    Resource("ShowWhiteSpace"),    // 45
    Resource("SelectTableCell"),   // 46
    Resource("FBrSelCell"),        // 47
    Resource("HltSelCell"),        // 48
    Resource("FntClrSelCell"),     // 49
    Resource("SelectTableCol"),    // 50
    Resource("FBrSelCol"),         // 51
    Resource("HltSelCol"),         // 52
    Resource("FntClrSelCol"),      // 53
    Resource("HSplit"),            // 54
    Resource("VSplit"),            // 55
    Resource("MoveTable"),         // 56
    Resource("SpotlightCaret"),    // 57
    Resource("SelectPic"),         // 58
    Resource("MovePic"),           // 59
    Resource("MoveAnchor"),        // 60
    Resource("AddWrapPoint"),      // 61
    Resource("DelWrapPoint"),      // 62
    Resource("MoveWrapPoint"),     // 63
};

}  // namespace

// Indices come from controls and from stored state: one outside the table answers nil instead of
// reading past it. A resource the program lacks is looked for again next time (nothing is kept).
HCURSOR TApp::GetCursorHandle(int32_t index) {
    if (index < 1 || index > kCursorCount) return nullptr;
    HCURSOR& slot = cursors_[index - 1];
    if (!slot) {
        const TCursorEntry& entry = kCursorTable[index - 1];
        slot = entry.systemId ? LoadCursorA(nullptr, MAKEINTRESOURCEA(entry.systemId))
                              : LoadCursorA(GetModuleHandleA(nullptr), entry.name);
    }
    return slot;
}
