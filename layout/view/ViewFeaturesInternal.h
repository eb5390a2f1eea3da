// Private helpers shared by the split view, highlight mode, instance and outline files.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "document/Doc.h"

namespace features_internal {

// State flags these files push beside the ones of TDocStateFlag and view_internal.
constexpr uint8_t kFlagPaneFlag15 = 15;         // pushed on around pane changes
constexpr uint8_t kFlagPaneRenderOff = 26;      // pushed off while the inactive pane renders
constexpr uint8_t kFlagHighlightPlacing = 165;  // the highlight mode places the selection: no cancelling
constexpr uint8_t kFlagSymbolsToggle = 158;     // the highlight mode toggles the special symbols
constexpr uint8_t kFlagPaneRelayout = 166;      // the window relays out its panes
constexpr uint8_t kFlagPaneFlag168 = 168;

// Pushes flags in order (all on, or all off) and pops as many on every way out.
class TFlagsScope {
public:
    TFlagsScope(TDoc& doc, std::initializer_list<uint8_t> ids, bool on) : doc_(doc) {
        for (uint8_t id : ids) {
            if (on)
                doc.PushStateFlagOn(id);
            else
                doc.PushStateFlagOff(id);
            ++count_;
        }
    }
    ~TFlagsScope() { doc_.PopStateFlags(count_); }
    TFlagsScope(const TFlagsScope&) = delete;
    TFlagsScope& operator=(const TFlagsScope&) = delete;

private:
    TDoc& doc_;
    int count_ = 0;
};

// The document's view services and the shell's, each a no-op until installed.
void Paint(TDoc& doc);
void Repaint(TDoc& doc);
void ScheduleRepaint(TDoc& doc, int32_t delay);
void RequestUIUpdate();
void UpdateUI();
void RelayoutWindow(TDoc& doc);
void RebuildCaret(TDoc& doc);
void LeaveHeaderFooterEditing(TDoc& doc);
void InvalidateWindow(TDoc& doc);
bool IsCurrentDoc(TDoc& doc);

// The selection becomes the list: normalised, then the document's selection refresh.
void TakeSelection(TDoc& doc, const TCompoundFragment& list);
// Drops every paragraph's lines and the pages in web view (its lines follow the pane's width), then paginates
// to the end with the caret updates of the window off.
void RepaginatePane(TDoc& doc);

}  // namespace features_internal
