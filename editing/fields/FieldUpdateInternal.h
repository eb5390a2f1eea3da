// What the field results and the field update share.
#pragma once
#include <cstdint>

class TDoc;
class TField;

namespace field_update {

// State flags of the update.
enum : uint8_t {
    sfUseStoredCounts = 27,      // NUMPAGES and SECTIONPAGES read the counts the automatic update stored
    sfForceAutoUpdate = 28,
    sfFieldsNeedPass = 117,      // fields wait for another pass after layout
    sfAutoCorrectRunning = 118,
    sfFieldTextsRestoring = 95,
    sfPreviewRendering = 96,
    sfNoSelectionAdjust = 94,
    sfStatisticsRunning = 126,
    sfStatisticsSelectionCleared = 127,
};

// The page index (0-based) of the line holding the position; -1 when its paragraph is not laid out.
int32_t PageIndexOfPos(TDoc& doc, int32_t par, int32_t chr);
// Statistics are collected once per update run: the run resets them.
void ResetRunStatistics();

}  // namespace field_update
