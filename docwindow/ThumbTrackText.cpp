// The thumb-track hint's text: the page under the view's middle and the outline path of its heading.
#include "docwindow/ThumbTrackText.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace {

// Finds the page at the middle of the view and describes it by its place in the outline. Body text
// is looked up through the first and last main-story lines of a page, and paragraphs are then
// walked by index to find headings. PageAtViewMiddle yields a page index, or -1 without pages, and
// ThumbTrackText takes such an index and builds the text. Nothing is kept between calls.
constexpr size_t kHeadingTextLimit = 100;

// 1..9 for a paragraph of a heading style, else 0.
int HeadingLevel(const TDoc& doc, int32_t par) {
    const TPar* p = doc.GetPar(par);
    const TStyle* style = p ? p->GetStyle() : nullptr;
    return style && style->IsHeading() ? style->BuiltInId - bsHeading1 + 1 : 0;
}

std::wstring HeadingText(TDoc& doc, int32_t par) {
    std::wstring text;
    doc.GetParTextW(par, text);
    while (!text.empty() && (text.back() < 32 || text.back() == L' ')) text.pop_back();
    // Trailing blanks are gone before the length is tested, but leading ones still count: 120
    // characters starting with 3 spaces come out as 97 and the ellipsis.
    if (text.size() > kHeadingTextLimit) text = text.substr(0, kHeadingTextLimit) + L"\u2026";
    const size_t first = text.find_first_not_of(L' ');
    return first == std::wstring::npos ? std::wstring() : text.substr(first);
}

// The result is -1 when the page is missing or has no main-story line with a paragraph; both
// public functions take that as a page without body text.
int32_t FirstMainParOfPage(const TDoc& doc, int32_t pageIndex) {
    const TPage* page = doc.GetPage(pageIndex);
    const TLine* line = page ? page->GetFirstLine(StorySetOf(stMain)) : nullptr;
    return line && line->Par ? line->Par->Index : -1;
}

int32_t LastMainParOfPage(const TDoc& doc, int32_t pageIndex) {
    const TPage* page = doc.GetPage(pageIndex);
    const TLine* line = page ? page->GetLastLine(StorySetOf(stMain)) : nullptr;
    return line && line->Par ? line->Par->Index : -1;
}

}  // namespace

// The page whose vertical centre lies nearest the middle (view pixels), stepping a row of pages at a time;
// then back over pages that hold no body text.
int32_t PageAtViewMiddle(const TDoc& doc, int32_t middle) {
    const int32_t count = doc.GetPageCount();
    if (count <= 0) return -1;
    // At least 1, since a step of zero would keep the loop below from advancing.
    const int32_t perRow = std::max(doc.View().PagesPerRow, 1);
    const auto distance = [&](int32_t index) {
        const TPage* page = doc.GetPage(index);
        // A missing page counts as farthest away, so it never beats a page already found.
        return page ? std::abs((page->ViewBounds.top + page->ViewBounds.bottom) / 2 - middle) : INT32_MAX;
    };
    int32_t best = 0;
    int32_t bestDistance = distance(0);
    for (int32_t index = perRow; index < count; index += perRow) {
        const int32_t d = distance(index);
        // Rows run down the view, so once the distance stops shrinking the later ones are no
        // nearer. With row centres at 400, 1200 and 2000, two pages a row and the middle at 1300,
        // the distances are 900, 100 and 700, and index 2 wins.
        if (d >= bestDistance) break;
        best = index;
        bestDistance = d;
    }
    best = std::min(best, count - 1);
    while (best > 0 && FirstMainParOfPage(doc, best) < 0) --best;
    // Page 0 is returned even when it has no body text, as the walk back stops there.
    return best;
}

// "Page n" (page layout) and the outline path of the page's heading, one level a line, indented by level.
std::wstring ThumbTrackText(TDoc& doc, int32_t pageIndex, int32_t maxLineWidth, HDC measure) {
    std::wstring text;
    const bool pageLayout = doc.ViewMode == vmPageLayout;
    if (pageLayout) text = L"Page " + std::to_wstring(pageIndex + 1) + L"\r";
    const int32_t first = FirstMainParOfPage(doc, pageIndex);
    const int32_t last = LastMainParOfPage(doc, pageIndex);
    int32_t heading = -1;
    if (first >= 0) {
        // Page layout takes the first heading on the page, the other views the last one.
        if (pageLayout) {
            for (int32_t p = first; p <= last && heading < 0; ++p)
                if (HeadingLevel(doc, p)) heading = p;
        } else {
            for (int32_t p = last; p >= first && heading < 0; --p)
                if (HeadingLevel(doc, p)) heading = p;
        }
        // With no heading on the page, the nearest one before it applies.
        for (int32_t p = first - 1; p >= 0 && heading < 0; --p)
            if (HeadingLevel(doc, p)) heading = p;
    }
    // Indexed by heading level 1 to 9; slot 0 stays unused.
    std::wstring slots[10];
    if (heading >= 0) {
        int level = HeadingLevel(doc, heading);
        slots[level] = HeadingText(doc, heading);
        // Walks back to the enclosing headings, taking one only if its level is above the last
        // taken. From a level 3, earlier headings met as 3, 2, 2, 1 fill slot 2 from the first 2
        // and then slot 1.
        for (int32_t p = heading - 1; p >= 0 && level > 1; --p) {
            const int l = HeadingLevel(doc, p);
            if (l && l < level) {
                slots[l] = HeadingText(doc, p);
                level = l;
            }
        }
        int deepest = HeadingLevel(doc, heading);
        // Adds deeper headings that follow on the same page: after a level 2, headings 3, 3 and 4
        // fill slot 3 from the first 3 and then slot 4.
        for (int32_t p = heading + 1; p <= last && deepest < 9; ++p) {
            const int l = HeadingLevel(doc, p);
            if (l > deepest) {
                slots[l] = HeadingText(doc, p);
                deepest = l;
            }
        }
    }
    int shown = 0;
    for (int level = 1; level <= 9; ++level) {
        if (slots[level].empty()) continue;
        // The indent grows with the lines shown, not with the level number: levels 1 and 3 alone
        // get 0 and 7 spaces.
        std::wstring line = std::wstring(static_cast<size_t>(7 * shown), L' ') + slots[level];
        if (measure) {
            SIZE size{};
            const auto width = [&](const std::wstring& s) {
                GetTextExtentPoint32W(measure, s.c_str(), static_cast<int>(s.size()), &size);
                return size.cx + 6;
            };
            // Characters are dropped until the line fits together with its ellipsis, but at least
            // one is kept. Without a device context lines keep their full length.
            if (width(line) > maxLineWidth) {
                while (line.size() > 1 && width(line + L"\u2026") > maxLineWidth) line.pop_back();
                line += L"\u2026";
            }
        }
        // Each line brings its own leading break, so in page layout the one after the page number
        // makes an empty line before the first heading.
        text += L"\r" + line;
        ++shown;
    }
    // Outside page layout the text starts with the first heading's break, which is removed here.
    if (!text.empty() && text[0] == L'\r') text.erase(0, 1);
    if (shown == 0 && !text.empty() && text.back() == L'\r') text.pop_back();  // no heading: no empty line
    return text;
}

