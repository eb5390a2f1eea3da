// What copying asks of the web-page writer, and the CF_HTML clip built around the page it writes.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TDoc;
struct TDocRangeRec;

struct THtmlClipServices {
    // Writes the range as "clip.htm" into the folder (deleted and made again), marking the copied fragment with
    // "<!--StartFragment-->" and "<!--EndFragment-->" lines; false when nothing was written. Fallback: no HTML.
    bool (*writeClipPage)(TDoc& doc, const TDocRangeRec& range, const std::string& folder) = nullptr;
};

// The description header's length: the template's with four ten-digit numbers.
constexpr int32_t kHtmlClipHeaderSize = 105;
// The CF_HTML clip of the page: the header with its offsets, then the page. Without the markers the fragment is
// the whole page. Empty for an empty page.
std::string BuildHtmlClip(const std::string& html);
