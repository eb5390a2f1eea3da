// The sound events' names: the scheme names in a table sorted for the binary search, the display names read
// back from the "EVENTNAMES" resource the build packs.
#include "app/SoundEvents.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/program/Resources.h"

namespace {

// Sorted by name in byte order, so that a binary search finds every one.
constexpr TEventName kNames[kEventNameCount] = {
    {9000, "ABOUT"},
    {4400, "ACTIVATEDOC"},
    {2200, "AUTOCORRECT"},
    {2065, "AUTOSAVE"},
    {2070, "AUTOSAVEDDOCSFOUND"},
    {2075, "AUTOSAVEDDOCSRESTORED"},
    {4200, "BOLD"},
    {4100, "BULLET"},
    {2660, "CALCULATE"},
    {4001, "CENTER"},
    {10140, "CLICK_URL"},
    {2040, "CLOSEDOC"},
    {1003, "CONFIRMATIONMSG"},
    {2320, "COPY"},
    {2360, "CUT"},
    {2460, "DATETIME"},
    {2300, "DELETE"},
    {10020, "DRAGDROP"},
    {2120, "EMAILDOC"},
    {1001, "ERRORMSG"},
    {220, "EXIT"},
    {10080, "FORMATBYTEMPLATE"},
    {10040, "HANDCAPTURE"},
    {10060, "HANDRELEASE"},
    {8300, "HELP"},
    {3020, "HIDEALL"},
    {1002, "INFORMATIONMSG"},
    {2520, "INS"},
    {4220, "ITALIC"},
    {4003, "JUSTIFY"},
    {4000, "LEFT"},
    {10120, "MAGNGLASS_ENLARGE"},
    {10100, "MAGNGLASS_SHRINK"},
    {2180, "MISSPELLEDWORD"},
    {13000, "MOUSE_CLICK"},
    {13100, "MOUSE_DOUBLECLICK"},
    {2000, "NEWDOC"},
    {2020, "OPENDOC"},
    {2340, "PASTE"},
    {2080, "PRINTDOC"},
    {2100, "PRINTPREVIEW"},
    {2190, "RADEDEZAV"},
    {2560, "REDO"},
    {4002, "RIGHT"},
    {11020, "RULER_CHANGEMARGIN"},
    {11040, "RULER_DRAGBOX"},
    {11080, "RULER_DRAGTABSTOP"},
    {11060, "RULER_PLACETABSTOP"},
    {2060, "SAVEDOC"},
    {200, "START"},
    {10000, "STARTDRAG"},
    {2160, "STATISTICS"},
    {11000, "TAB_SWITCH"},
    {2500, "TEXTFOUND"},
    {8500, "TIPS"},
    {410, "TOOLBAR_COMBOBOX_LISTDROP"},
    {400, "TOOLBAR_DROPDOWNMENU_DROP"},
    {12400, "TYPE_BREAK"},
    {12420, "TYPE_CAPSLOCK"},
    {12470, "TYPE_CAPS_NUM_LOCK_WARNING"},
    {12000, "TYPE_DEFAULTKEY"},
    {12500, "TYPE_ENDOFLINE_WARNING"},
    {12200, "TYPE_KEY_0"},
    {12201, "TYPE_KEY_1"},
    {12202, "TYPE_KEY_2"},
    {12203, "TYPE_KEY_3"},
    {12204, "TYPE_KEY_4"},
    {12205, "TYPE_KEY_5"},
    {12206, "TYPE_KEY_6"},
    {12207, "TYPE_KEY_7"},
    {12208, "TYPE_KEY_8"},
    {12209, "TYPE_KEY_9"},
    {12100, "TYPE_KEY_A"},
    {12101, "TYPE_KEY_B"},
    {12102, "TYPE_KEY_C"},
    {12103, "TYPE_KEY_D"},
    {12104, "TYPE_KEY_E"},
    {12105, "TYPE_KEY_F"},
    {12106, "TYPE_KEY_G"},
    {12107, "TYPE_KEY_H"},
    {12108, "TYPE_KEY_I"},
    {12109, "TYPE_KEY_J"},
    {12110, "TYPE_KEY_K"},
    {12111, "TYPE_KEY_L"},
    {12112, "TYPE_KEY_M"},
    {12113, "TYPE_KEY_N"},
    {12114, "TYPE_KEY_O"},
    {12115, "TYPE_KEY_P"},
    {12116, "TYPE_KEY_Q"},
    {12117, "TYPE_KEY_R"},
    {12118, "TYPE_KEY_S"},
    {12119, "TYPE_KEY_T"},
    {12120, "TYPE_KEY_U"},
    {12121, "TYPE_KEY_V"},
    {12122, "TYPE_KEY_W"},
    {12123, "TYPE_KEY_X"},
    {12124, "TYPE_KEY_Y"},
    {12125, "TYPE_KEY_Z"},
    {12430, "TYPE_NUMLOCK"},
    {12300, "TYPE_SPACE"},
    {4240, "UNDERLINE"},
    {2540, "UNDO"},
    {2380, "VAVIREBANK_APPEND"},
    {2400, "VAVIREBANK_CLEAR"},
    {2385, "VAVIREBANK_CUT"},
    {2420, "VAVIREBANK_PASTE"},
    {1000, "WARNINGMSG"},
    {15000, "WRITINGTARGET"},
};

// The display names come from the "EVENTNAMES" resource, read once; the texts live as long as the process.
struct TDisplayNameTable {
    // Owns the characters that the entries of names point at, so after names is filled no string
    // here may be changed, added or removed.
    std::vector<std::string> texts;
    std::vector<TEventDisplayName> names;
};

// The table's identifiers follow its count (Resources.h gives the layout); each text is looked up by its own.
const TDisplayNameTable& DisplayNameTable() {
    // The table is built by the first call that needs it and shared by the later ones;
    // initialisation of a function's static is done once even when threads race for it.
    static const TDisplayNameTable table = [] {
        TDisplayNameTable t;
        const TResourceBlock block = LoadRawResource("EVENTNAMES", "EVENTNAMES");
        const int count = PackedStringCount(block);
        std::vector<int32_t> ids(static_cast<size_t>(count));
        // The identifiers start at byte 4, right after the count, four bytes apart: entry 2 is
        // read from bytes 12 to 15. Copying the bytes asks no alignment of the resource's memory.
        for (int i = 0; i < count; ++i) std::memcpy(&ids[static_cast<size_t>(i)], block.data + 4 + 4 * i, 4);
        t.texts.reserve(ids.size());
        // Every text is in place before the next loop takes the first c_str(). Taking the pointers
        // while this vector could still grow would be risky, because a short string keeps its
        // characters inside the object and moves with it.
        for (int32_t id : ids) t.texts.push_back(LookupPackedString(block, id));
        for (size_t i = 0; i < ids.size(); ++i) t.names.push_back({ids[i], t.texts[i].c_str()});
        // The table may leave by move but not by copy: a moved vector hands over its elements
        // where they are, so the pointers in names still hold, while a copy would leave them aimed
        // at the old strings.
        return t;
    }();
    return table;
}

}  // namespace

// The array has no end mark; a caller walks exactly kEventNameCount entries.
const TEventName* EventNames() {
    return kNames;
}

// Halves the range until the name is met. "COPY" probes entries 53, 26, 12, 19, 15 and 13 and
// returns 2320; "copy" or an empty name runs the range out and gives -1. A new name must go in at
// its byte-order place, where an underscore comes after the capitals: TYPE_CAPSLOCK stands before
// TYPE_CAPS_NUM_LOCK_WARNING.
int32_t EventIdByName(std::string_view name) {
    int low = 0, high = kEventNameCount - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = std::string_view(kNames[middle].name).compare(name);
        if (order < 0)
            low = middle + 1;
        else if (order > 0)
            high = middle - 1;
        else
            return kNames[middle].id;
    }
    return -1;
}

// The pointer stays good until the process ends, but with no entries it may be null, so the count
// has to bound every walk.
const TEventDisplayName* EventDisplayNames() {
    return DisplayNameTable().names.data();
}

// Counts what was really read from the resource, which the constant kEventDisplayNameCount does
// not follow.
int EventDisplayNameCount() {
    return static_cast<int>(DisplayNameTable().names.size());
}

const char* EventDisplayName(int32_t id) {
    const auto& names = DisplayNameTable().names;
    // The search relies on identifiers rising through the list. Nothing here sorts them, so the
    // resource itself has to be packed in that order or entries would be missed.
    const auto found = std::lower_bound(names.begin(), names.end(), id,
                                        [](const TEventDisplayName& e, int32_t v) { return e.id < v; });
    // The search stops at the first identifier not below the one asked for, which may be a larger
    // one, so equality is tested too. The end is tested first because an identifier above the last
    // entry leaves nothing to look at.
    return found != names.end() && found->id == id ? found->text : nullptr;
}
