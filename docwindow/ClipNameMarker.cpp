// The marker is read backwards from the caret, so an asterisk inside the typed name (a clip called "a*b") ends
// the name there: the last asterisk always wins.
#include "docwindow/ClipNameMarker.h"

TClipNameMarker FindClipNameMarker(const std::string& text, int32_t caretOffset) {
    TClipNameMarker marker;
    const size_t star = text.find_last_of('*');
    if (star == std::string::npos) return marker;
    int run = 1;
    while (run <= 3 && star >= static_cast<size_t>(run) && text[star - run] == '*') ++run;
    if (run > 3) return marker;  // four or more in a row
    marker.name = text.substr(star + 1);
    marker.mode = static_cast<TClipMarkerMode>(run);
    marker.start = caretOffset - static_cast<int32_t>(marker.name.size()) - run;
    return marker;
}

bool ClipMarkerLists(const TClipNameMarker& marker) {
    if (marker.mode == cmmNone) return false;
    return marker.mode == cmmCurrentClips || marker.name.size() >= 3;
}
