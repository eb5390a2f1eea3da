// What the reveal, sections, styles and bookmarks panes remember per document window, so that each document
// reopens its panes where they were left: open report groups, scroll positions, the comparison, the highlighted
// section, style and bookmark. One small record per document, dropped when the document closes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/DocPos.h"

class TDoc;

struct TPaneMemory {
    // Sections pane.
    int32_t highlightedSection = -1;  // -1: derived from the selection
    int32_t sectionListTop = 0;
    int32_t sectionsReportTop = 0;
    // Reveal pane.
    std::vector<std::wstring> expandedGroups;  // tags of the open report groups
    int32_t revealReportTop = 0;
    int32_t compareState = 0;  // TCompareState
    std::vector<TDocRangeRec> compareFirst, compareSecond;
    // Styles pane.
    std::string highlightedStyle;  // internal name; empty: none
    int32_t styleListTop = 0;
    std::vector<std::string> expandedStyles;  // internal names of the open tree nodes
    int32_t styleTreeTop = 0, styleTreeLeft = 0;
    // Bookmarks pane.
    std::string highlightedBookmark;  // empty: the last bookmark at or before the caret
    int32_t bookmarkListTop = 0;
    // Index pane.
    uint32_t currentIndexEntry = 0;  // the entry's field handle; 0: none
    int32_t indexListTop = 0;        // negative (its complement): the next refill brings the current entry into view
};

// The document's record, made on first use.
TPaneMemory& PaneMemoryOf(const TDoc& doc);
bool HasPaneMemory(const TDoc& doc);
void ForgetPaneMemory(const TDoc& doc);
// Each document's record goes with the document (a document watcher, registered once).
void WatchPaneMemories();
// Adds the tag when absent, else removes it; true when it is now open.
bool ToggleExpandedGroup(TPaneMemory& memory, const std::wstring& tag);
