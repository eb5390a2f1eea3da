// The layout dump: the box tree of every page as indented text.
#include "layout/LayoutDump.h"

#include <string>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace {

// Gives the four edges, not a size: a 10 by 20 rectangle at (5, 5) reads "5,5,15,25".
std::string RectText(const TRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

const char* StoryName(uint8_t kind) {
    switch (kind) {
        case stMain: return "main";
        case stFootnotes: return "footnotes";
        case stEndnotes: return "endnotes";
        case stHeadersFooters: return "story";
        default: return "box";
    }
}

// The most telling name of a box: its role in the tree, from its flags, else its story.
std::string KindName(const TBox& box) {
    // The first match wins, so a box flagged both bfRowEnd and bfCell reads "row-end". PageIndex
    // counts from 0, hence the + 1.
    if (box.IsPage()) return "page " + std::to_string(static_cast<const TPage&>(box).PageIndex + 1);
    if (box.Flags & bfFooter) return "footer";
    // A header is known by identity, as the very box its page points to; Page can be null and is
    // tested first.
    if (box.Page && box.Page->HeaderBox == &box) return "header";
    if (box.Flags & bfColumnSet) return "columns";
    if (box.Flags & bfColumn) return "column";
    if (box.Flags & bfDropCap) return "dropcap";
    if (box.Flags & bfLines) return "lines";
    if (box.Flags & bfTable) return "table";
    if (box.Flags & bfRowEnd) return "row-end";
    if (box.Flags & bfCoveredCell) return "covered";
    if (box.Flags & bfCell) return "cell";
    return StoryName(box.Kind);
}

// Walks the tree depth first, appending to out: the box, then its lines, then its children. At
// depth 1 the box is indented by 2 spaces, its lines and child boxes by 4.
void Dump(const TBox& box, int depth, std::string& out) {
    out.append(static_cast<size_t>(2 * depth), ' ');
    out += KindName(box) + " " + RectText(box.Bounds);
    // Insets that are all zero are left out.
    if (!(box.Insets == TRect{})) out += " in " + RectText(box.Insets);
    out += "\n";
    for (int i = 0; i < box.LineCount(); ++i) {
        const TLine* line = box.GetLine(i);
        out.append(static_cast<size_t>(2 * depth + 2), ' ');
        // A null line still gets a row, so the rows match LineCount().
        if (!line) {
            out += "line -\n";
            continue;
        }
        // A line without a paragraph shows as "p-1".
        out += "line p" + std::to_string(line->Par ? line->Par->Index : -1) + " c" + std::to_string(line->FirstChar) +
               " n" + std::to_string(line->CharCount) + " top " + std::to_string(line->Top) + " h" +
               std::to_string(line->Height) + "\n";
    }
    for (int i = 0; i < box.ChildCount(); ++i) Dump(*box.Child(i), depth + 1, out);
}

}  // namespace

// The depth only sets the starting indentation.
std::string DumpBox(const TBox& box, int depth) {
    std::string out;
    Dump(box, depth, out);
    return out;
}

// Pages follow one another at depth 0; a document without pages gives an empty string.
std::string DumpLayout(const TDoc& doc) {
    std::string out;
    for (int i = 0; i < doc.GetPageCount(); ++i) Dump(*doc.GetPage(i), 0, out);
    return out;
}
