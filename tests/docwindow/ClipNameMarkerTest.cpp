// The marker typed before the caret: which asterisks count, what name follows, where the replaced range starts.
#include <gtest/gtest.h>

#include "docwindow/ClipNameMarker.h"

TEST(ClipNameMarker, TheLastAsteriskRunDecides) {
    struct TCase {
        const char* text;
        TClipMarkerMode mode;
        const char* name;
        int32_t start;  // with the caret at the text's end
        bool lists;
    };
    const TCase cases[] = {
        {"see *abc", cmmAllClips, "abc", 4, true},
        {"*ab", cmmAllClips, "ab", 0, false},               // two letters are too few
        {"***", cmmCurrentClips, "", 0, true},              // the current folder needs no name
        {"x **abc", cmmFolders, "abc", 2, true},
        {"****abc", cmmNone, "", 0, false},                 // four in a row are no marker
        {"a*b *my clip 2", cmmAllClips, "my clip 2", 4, true},  // spaces belong to the name; the last one counts
        {"*abc*de", cmmAllClips, "de", 4, false},
        {"no marker", cmmNone, "", 0, false},
        {"", cmmNone, "", 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        const TClipNameMarker m = FindClipNameMarker(text, static_cast<int32_t>(text.size()) + 10);
        EXPECT_EQ(m.mode, c.mode);
        EXPECT_EQ(m.name, c.name);
        if (c.mode != cmmNone) EXPECT_EQ(m.start, c.start + 10) << "the marker's first asterisk in the paragraph";
        EXPECT_EQ(ClipMarkerLists(m), c.lists);
    }
}
