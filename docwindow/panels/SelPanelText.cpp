// What the selection pane lists: the locked fragments when there are any, else the selection's ranges.
#include "docwindow/panels/SelPanelText.h"

#include <algorithm>
#include <cstdio>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"

const char* const kNoSelectedFragments = "<No selected fragments>";

namespace {

void TrimSpaces(std::wstring& s) {
    // Only the plain space is trimmed; tabs and fixed spaces stay. A text of spaces alone becomes
    // empty.
    const size_t first = s.find_first_not_of(L' ');
    if (first == std::wstring::npos) {
        s.clear();
        return;
    }
    s.erase(0, first);
    s.erase(s.find_last_not_of(L' ') + 1);
}

}  // namespace

TSelPanelContent SelPanelContentOf(TDoc& doc) {
    TSelPanelContent content;
    const bool locked = !IsFragmentEmpty(doc.LockedRanges);
    if (!locked && !doc.HasSelection()) {
        content.caption = kNoSelectedFragments;
        return content;
    }
    content.empty = false;
    content.locked = locked;
    const TCompoundFragment& list = locked ? *doc.LockedRanges : *doc.Selection;
    for (int i = 0; i < list.GetCount(); ++i) {
        TDocRangeRec piece = *list.GetRange(i);
        const int32_t par = piece.StartPos.ParIndex;
        // The end never falls before the start, even in an empty paragraph. In a paragraph of 40
        // characters, a piece starting at 10 and running into the next paragraph ends at 39; in
        // one of 500 it ends at 10 + 100 = 110.
        const int32_t parEnd = std::max(piece.StartPos.CharIndex, doc.GetPar(par)->GetCharCount() - 1);
        int32_t end = piece.EndPos.ParIndex > par ? parEnd : std::min(piece.EndPos.CharIndex, parEnd);
        end = std::min(end, piece.StartPos.CharIndex + kSelPieceLimit);
        piece.EndPos = piece.StartPos;
        piece.EndPos.CharIndex = end;
        std::wstring text;
        doc.GetRangeTextInParW(piece, 0, text);
        // Capping the range spares fetching a long paragraph whole; this second cap holds the
        // limit even if the fetched text is longer than its range.
        if (text.size() > static_cast<size_t>(kSelPieceLimit)) text.resize(kSelPieceLimit);
        content.pieces.push_back(std::move(text));
    }
    char caption[64];
    std::snprintf(caption, sizeof caption, locked ? "Locked fragments (%d):" : "Selected fragments (%d):",
                  static_cast<int>(content.pieces.size()));
    content.caption = caption;
    return content;
}

// Dots after a space would read as a word of their own, so spaces are dropped before they are added.
std::wstring FitSelPieceText(const std::wstring& text, int32_t room, int32_t (*textWidth)(const std::wstring&)) {
    std::wstring fitted = text;
    TrimSpaces(fitted);
    // A text that fits gets no dots. Otherwise it is cut to the room first, then further until the
    // dots fit too. In a room narrower than the dots, "..." comes back alone and overruns it.
    if (textWidth(fitted) <= room) return fitted;
    while (!fitted.empty() && textWidth(fitted) > room) fitted.pop_back();
    TrimSpaces(fitted);
    while (!fitted.empty() && textWidth(fitted + L"...") > room) fitted.pop_back();
    TrimSpaces(fitted);
    return fitted + L"...";
}
