// The results box's text is markup for the hyper-text box: 1 and 2 open a link with its "id:object" reference
// closed by 3, 16 brackets a background colour, 18 an image index, 160 is a fixed space.
#include "docwindow/panels/FindResultsText.h"

#include <cstdio>

#include "foundation/numbers/NumberFormat.h"

const char* const kFindPaneUnavailable =
    "This tool is unavailable because the \"Find/Replace\" dialog is displaying.";

namespace {

const char* const kFindAnimation[4] = {"...  ", " ... ", "  ...", " ... "};

// Each byte becomes one wide character with no code page conversion, so this suits only the ASCII
// markup and digits built below.
std::wstring Widened(const std::string& s) { return std::wstring(s.begin(), s.end()); }

}  // namespace

TFindScope EffectiveFindScope(TFindScope scope, int32_t openDocs) {
    return scope == fsSelectedDocs && openDocs <= 1 ? fsCurrentDoc : scope;
}

std::vector<TFindScope> FindScopeChoices(int32_t openDocs) {
    if (openDocs > 1) return {fsCurrentDoc, fsSelectedDocs, fsAllDocs};
    return {fsCurrentDoc, fsAllDocs};
}

std::string FindResultsCaption(bool resultsAvailable, bool complete, int64_t matches, uint32_t ticks) {
    // Only a finished search with no matches falls back to the bare caption. One still running
    // with none yet shows the dots without a number.
    if (!resultsAvailable || (complete && matches == 0)) return "Results:";
    const std::string total = matches > 0 ? FormatNumberSpaced(static_cast<double>(matches)) : std::string();
    // At 700 ticks the step is 700 / 300 = 2, giving "  ..."; at 1250 it is 4 % 4 = 0, back to
    // "...  ". The four strings are all five characters long, so the caption keeps its length
    // while the dots move.
    const char* moving = complete ? "" : kFindAnimation[(ticks / 300) % 4];
    return "Results (" + total + moving + "):";
}

std::wstring FindMatchLinesText(const std::vector<TFindMatchLine>& matches, int32_t docIndex, bool replaceMode,
                                uint32_t panelColor, uint32_t dimmedColor) {
    // Exactly 32767 matches are still listed; one more replaces the whole list before any line is
    // built.
    if (matches.size() > static_cast<size_t>(kMostListedMatches)) return L"Too many matches.\r";
    std::wstring text;
    char buf[96];
    for (size_t i = 0; i < matches.size(); ++i) {
        const TFindMatchLine& m = matches[i];
        if (i > 0) text += L'\r';
        const uint32_t background = (i + 1) % 2 == 1 ? panelColor : dimmedColor;
        std::snprintf(buf, sizeof buf, "\x10%u\x10\r%d.", static_cast<unsigned>(background), static_cast<int>(i + 1));
        text += Widened(buf);
        text += L'\u00A0';
        // The offset tells the two links of a line apart: for document 2 and a match at 57 the
        // text links to "1002:57" and the replace icon to "10002:57". Whatever reads the links
        // must use the same 1000 and 10000.
        std::snprintf(buf, sizeof buf, "\x01\x02%d:%d\x03", 1000 + docIndex, m.start);
        text += Widened(buf);
        text += m.context;
        text += L'\x01';
        if (replaceMode) {
            std::snprintf(buf, sizeof buf, " \x01\x02%d:%d\x03\x12%d\x12\x01", 10000 + docIndex, m.start, 21);
            text += Widened(buf);
        }
        text += L'\r';
    }
    return text;
}
