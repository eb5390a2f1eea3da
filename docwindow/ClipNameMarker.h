// The clip-name marker typed before the caret: one, two or three asterisks and the start of a clip's or a
// folder's name.
#pragma once
#include <cstdint>
#include <string>

// How many characters back from the caret an asterisk still counts.
constexpr int32_t kClipMarkerReachCount = 260;

enum TClipMarkerMode : uint8_t {
    cmmNone = 0,
    cmmAllClips = 1,      // "*name": the clips of every folder
    cmmFolders = 2,       // "**name": the folders
    cmmCurrentClips = 3,  // "***name": the clips of the current folder
};

struct TClipNameMarker {
    TClipMarkerMode mode = cmmNone;
    std::string name;   // typed after the marker
    int32_t start = 0;  // offset of the marker's first asterisk in the paragraph
};

// text: the paragraph's text that ends at the caret (caretOffset), at most kClipMarkerReachCount characters of it.
// The last asterisk decides; four or more in a row are no marker.
TClipNameMarker FindClipNameMarker(const std::string& text, int32_t caretOffset);
// Whether the marker lists anything: a name of three characters, or the current folder's marker alone.
bool ClipMarkerLists(const TClipNameMarker& marker);
