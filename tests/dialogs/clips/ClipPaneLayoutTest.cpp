// The clip library pane's layout without windows: when the preview panel has room, the list's item heights and
// thumbnail columns per folder kind, shortened names and when a press turns into a drag.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/clips/ClipPaneLayout.h"

namespace {

TClipPaneMetrics Metrics() {
    TClipPaneMetrics m;
    m.controlHeight = 20;
    m.thumbnailsBoxWidth = 80;
    return m;  // 96 dpi: sizes as designed
}

TClipPaneState State(bool clips, bool images, bool symbols, bool thumbnails) {
    TClipPaneState s;
    s.folderHasClips = clips;
    s.inImages = images;
    s.inSymbols = symbols;
    s.thumbnailOption = thumbnails;
    return s;
}

}  // namespace

TEST(ClipPaneLayout, FolderKindsDecideItemsColumnsAndThePreviewPanel) {
    struct Case {
        const char* name;
        TClipPaneState state;
        int32_t width, height;
        bool preview, thumbnails;
        int32_t itemHeight, columns;
    } cases[] = {
        {"rows of a plain folder", State(true, false, false, true), 200, 600, true, false, 17, 1},
        {"an empty folder: no preview panel", State(false, true, false, true), 200, 600, false, false, 17, 1},
        {"Images with thumbnails", State(true, true, false, true), 200, 600, true, true, 42, 4},
        {"Symbols with thumbnails: no preview", State(true, false, true, true), 200, 600, false, true, 34, 6},
        {"Symbols without thumbnails", State(true, false, true, false), 200, 600, true, false, 17, 1},
        {"too short for the preview", State(true, false, false, false), 200, 300, false, false, 17, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TClipPaneLayout l = LayoutClipPane(c.width, c.height, c.state, true, Metrics());
        EXPECT_EQ(l.previewShown, c.preview);
        EXPECT_EQ(l.thumbnailMode, c.thumbnails);
        EXPECT_EQ(l.itemHeight, c.itemHeight);
        EXPECT_EQ(l.columns, c.columns);
        // The list never runs into the preview panel, and the panel ends inside the pane.
        if (l.previewShown) {
            EXPECT_LE(l.list.bottom, l.previewPanel.top);
            EXPECT_LE(l.previewPanel.bottom, c.height);
        }
        EXPECT_GE(l.list.bottom, l.list.top);
    }
}

// The preview panel needs 190 pixels of list room beside the tree (26 per cent), the labels and the margins.
TEST(ClipPaneLayout, ThePreviewPanelNeedsRoomForTheList) {
    const TClipPaneState clips = State(true, false, false, false);
    int32_t first = 0;
    for (int32_t height = 200; height < 600 && !first; ++height)
        if (LayoutClipPane(200, height, clips, true, Metrics()).previewShown) first = height;
    ASSERT_GT(first, 0);
    const TClipPaneLayout at = LayoutClipPane(200, first, clips, true, Metrics());
    const int32_t room = first - 3 - 2 * 20 - 2 - first * 26 / 100;
    EXPECT_GE(room, 190);
    EXPECT_LT(first - 1 - 3 - 2 * 20 - 2 - (first - 1) * 26 / 100, 190);
    // The list gives up the panel's height and its gap.
    EXPECT_EQ(at.list.bottom - at.list.top, room - (117 + 5));
    // With the preview switched off the panel is the short strip.
    const TClipPaneLayout strip = LayoutClipPane(200, first, clips, false, Metrics());
    EXPECT_EQ(strip.previewPanel.bottom - strip.previewPanel.top, 21);
    EXPECT_EQ(strip.list.bottom - strip.list.top, room - (21 + 5));
}

TEST(ClipPaneLayout, TheThumbnailsBoxShowsOnlyForPictureFoldersWithClips) {
    EXPECT_TRUE(LayoutClipPane(200, 500, State(true, true, false, false), true, Metrics()).thumbnailsBoxShown);
    EXPECT_TRUE(LayoutClipPane(200, 500, State(true, false, true, false), true, Metrics()).thumbnailsBoxShown);
    EXPECT_FALSE(LayoutClipPane(200, 500, State(false, true, false, false), true, Metrics()).thumbnailsBoxShown);
    EXPECT_FALSE(LayoutClipPane(200, 500, State(true, false, false, false), true, Metrics()).thumbnailsBoxShown);
    // Right-aligned above the list.
    const TClipPaneLayout l = LayoutClipPane(200, 500, State(true, true, false, false), true, Metrics());
    EXPECT_EQ(l.thumbnailsBox.right, 200 - 2);
    EXPECT_EQ(l.thumbnailsBox.bottom, l.list.top);
}

TEST(ClipPaneLayout, LongNamesEndWithDots) {
    const auto measure = [](const std::string& s) { return static_cast<int32_t>(s.size()) * 7; };
    EXPECT_EQ(FitClipName("Short", 100, measure), "Short");
    const std::string cut = FitClipName("A rather long clip name", 100, measure);
    EXPECT_EQ(cut, "A rather lo...");
    EXPECT_LE(measure(cut), 100);
    EXPECT_EQ(FitClipName("Wide", 10, measure), "...");
}

// The drag begins once the pointer leaves the system's drag rectangle around the press, with the left button alone.
TEST(ClipPaneLayout, APressBecomesADragOutsideTheDragRectangle) {
    struct Case {
        int32_t dx, dy;
        bool leftOnly, drags;
    } cases[] = {
        {0, 0, true, false}, {2, 2, true, false}, {-2, 1, true, false}, {3, 0, true, true},
        {0, -3, true, true}, {20, 20, true, true}, {20, 20, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << (c.leftOnly ? "" : " with another button"));
        EXPECT_EQ(ClipDragStarts(MakePoint(50, 50), MakePoint(50 + c.dx, 50 + c.dy), 4, 4, c.leftOnly), c.drags);
    }
}
