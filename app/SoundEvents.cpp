#include "app/SoundEvents.h"

#include <algorithm>
#include <cstring>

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

constexpr TEventDisplayName kDisplayNames[kEventDisplayNameCount] = {
    {200, "Program start"},
    {220, "Program exit"},
    {400, "Drop of a toolbar menu"},
    {410, "Drop of a toolbar list box"},
    {1000, "Warning message"},
    {1001, "Error message"},
    {1002, "Information dialog"},
    {1003, "Confirmation message"},
    {2000, "Creating a new document"},
    {2020, "Opening a document"},
    {2040, "Closing a document"},
    {2060, "Saving a document"},
    {2065, "Safeguard of a document"},
    {2070, "Found safeguarded documents"},
    {2075, "Restored safeguarded documents"},
    {2080, "Print document command"},
    {2100, "Toggling Preview mode"},
    {2120, "Send document by email"},
    {2160, "Word count command"},
    {2180, "Possible misspelling"},
    {2190, "Raded Ezav suggestion"},
    {2200, "AutoCorrect"},
    {2300, "Deletion"},
    {2320, "Copy of a selection"},
    {2340, "Pasting from the clipboard"},
    {2360, "Cutting to the clipboard"},
    {2380, "Appending to Derodi Zori"},
    {2385, "Cutting to Derodi Zori"},
    {2400, "Clearing the Derodi Zori"},
    {2420, "Pasting from Derodi Zori"},
    {2460, "Inserting date / time"},
    {2500, "Found text"},
    {2520, "Toggling Insert/Overwrite mode"},
    {2540, "Undo last action"},
    {2560, "Redo last action"},
    {2660, "Calculate command"},
    {3020, "Toggling Full Screen mode"},
    {4000, "Left alignment command"},
    {4001, "Centered alignment command"},
    {4002, "Right alignment command"},
    {4003, "Justified alignment command"},
    {4100, "Adding bullets to a selection"},
    {4200, "Applying the bold attribute"},
    {4220, "Applying italics"},
    {4240, "Applying underline"},
    {4400, "Document window activation"},
    {8300, "Showing Help"},
    {8500, "Showing Velmoran Tips"},
    {9000, "Displaying the About dialog"},
    {10000, "Start of a dragging operation"},
    {10020, "Drop after a dragging operation"},
    {10040, "Vazu Vero capture"},
    {10060, "Vazu Vero release"},
    {10080, "Application of the Format Brush"},
    {10100, "Magnifying Glass - Shrink"},
    {10120, "Magnifying Glass - Enlarge"},
    {10140, "Clicking of a hyperlink"},
    {11000, "Ruler - clicking the tab switch"},
    {11020, "Ruler - resizing the margin"},
    {11040, "Ruler - moving the drag box"},
    {11060, "Ruler - placing a tab stop"},
    {11080, "Ruler - dragging a tab stop"},
    {12000, "Keystroke"},
    {12460, "Overtyping text"},
    {12470, "Caps & Num Lock warning"},
    {12500, "Typing - \"end of line\" warning"},
    {13000, "Mouse click"},
    {15000, "Writing target reached"},
};

}  // namespace

const TEventName* EventNames() {
    return kNames;
}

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

const TEventDisplayName* EventDisplayNames() {
    return kDisplayNames;
}

const char* EventDisplayName(int32_t id) {
    const auto* end = kDisplayNames + kEventDisplayNameCount;
    const auto* found =
        std::lower_bound(kDisplayNames, end, id, [](const TEventDisplayName& e, int32_t v) { return e.id < v; });
    return found != end && found->id == id ? found->text : nullptr;
}
