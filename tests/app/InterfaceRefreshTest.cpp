// The contextual command bars follow the current document's selection; the band's mask follows the options.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/InterfaceRefresh.h"
#include "document/Doc.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Par.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/FormatsEngine.h"

namespace {

// A bulleted item (level 1), a numbered item (level 0), a paragraph with a footnote and an endnote, and one
// with a footnote only.
const char kListsAndNotes[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
    "{\\*\\listtable{\\list\\listhybrid{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
    "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid5}}"
    "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}}"
    "\\pard\\ls1\\ilvl1 bullet\\par"
    "\\pard\\ls1\\ilvl0 numbered\\par"
    "\\pard both a\\chftn{\\footnote\\pard\\chftn foot\\par} b\\chftn{\\footnote\\ftnalt\\pard\\chftn end\\par} c\\par"
    "\\pard one x\\chftn{\\footnote\\pard\\chftn foot two\\par} y\\par"
    "\\pard plain\\par}";

// Opens the text straight from memory, without a file, and gives nullptr when Open fails, so
// callers must check the result. Memory points into the caller's string: a caller passing
// kListsAndNotes makes a temporary that is gone by the next statement, while the document lives
// on, so the bytes are there only while Open runs.
std::unique_ptr<TDoc> ReadDocument(const std::string& rtf) {
    InitFormatsEngine();
    auto doc = std::make_unique<TDoc>(true);
    TDocOpeningOptions options;
    options.FormatId = ffRtf;
    options.Source = 1;
    options.Memory = reinterpret_cast<const uint8_t*>(rtf.data());
    options.MemoryLength = static_cast<int32_t>(rtf.size());
    if (!doc->Open(options)) return nullptr;
    return doc;
}

// Places the caret in the paragraph (whole: the paragraph selected, else the caret at its start).
void SelectParagraph(TDoc& doc, int32_t par, bool whole) {
    // The range stops one short of the character count: a count of 6 selects 0 to 5. Without whole
    // both ends are 0, an empty selection.
    const int32_t end = whole ? doc.GetPar(par)->GetCharCount() - 1 : 0;
    doc.CaretPos = {par, end, 0, 0};
    doc.Selection->SetSingleRange(par, 0, par, end);
    // Called after both the caret and the range are set, so that whatever reacts to the change
    // finds the two in agreement.
    doc.SelectionChanged();
    // The cases share one document, so field lists built for the previous paragraph could
    // otherwise answer for this one.
    doc.SetStateFlag(sfSelectionFieldsValid, false);  // what a selection command does: the field lists go stale
}

// Bar i is bit i of a mask, so Bar(16) is 0x10000. The shift is unsigned and i must lie in 0 to
// 31.
constexpr uint32_t Bar(int i) {
    return 1u << i;
}
// The bars of the table that depend on lists and notes.
constexpr uint32_t kListAndNoteBars = Bar(16) | Bar(17) | Bar(22) | Bar(23) | Bar(24);

}  // namespace

// Goes the whole way from a real selection through BarContextOf to ContextualBars, where the next
// test fills the context by hand.
TEST(InterfaceRefresh, ListsAndNotesChooseTheirBars) {
    std::unique_ptr<TDoc> doc = ReadDocument(kListsAndNotes);
    ASSERT_TRUE(doc);
    struct TCase {
        int32_t par;
        bool whole;
        uint32_t bars;
    };
    // par counts from 0 in the order of kListsAndNotes. The note cases select the whole paragraph
    // because the references stand inside its text; for the list items a caret at the start is
    // enough.
    const TCase cases[] = {
        {0, false, Bar(16)},  // a bullet level
        {1, false, Bar(17)},  // a numbered level of the same list
        {2, true, Bar(24)},   // footnote and endnote references together: the bar of both, not 22 and 23
        {3, true, Bar(22)},   // a footnote reference alone
        {4, false, 0},
    };
    for (const TCase& c : cases) {
        SelectParagraph(*doc, c.par, c.whole);
        // The mask drops bars that depend on other things in the document. Among the five left the
        // match is exact, so paragraph 2 fails if bit 22 or 23 is set beside bit 24.
        const uint32_t bars = ContextualBars(BarContextOf(doc.get(), false)) & kListAndNoteBars;
        EXPECT_EQ(c.bars, bars) << "paragraph " << c.par;
    }
}

TEST(InterfaceRefresh, EachConditionShowsItsOwnBar) {
    struct TCase {
        bool TBarContext::*condition;
        int bar;
    };
    // Bars 16, 17, 22 and 24 are not in this table; the test above reaches them through a
    // document.
    const TCase cases[] = {
        {&TBarContext::backOrForwardEnabled, 10},
        {&TBarContext::hyperlinks, 11},
        {&TBarContext::tablesOfContents, 12},
        {&TBarContext::indexes, 13},
        {&TBarContext::projectOpen, 14},
        {&TBarContext::headerFooterEditing, 15},
        {&TBarContext::sideBySide, 18},
        {&TBarContext::inOneTable, 19},
        {&TBarContext::pictures, 20},
        {&TBarContext::horizontalLines, 21},
        {&TBarContext::endnotes, 23},
        {&TBarContext::sectionBreakTypeEnabled, 25},
        {&TBarContext::spotlight, 26},
        {&TBarContext::split, 27},
        {&TBarContext::dropCaps, 28},
        {&TBarContext::printPreview, 29},
    };
    // The baseline: a default context shows nothing, so a bar seen below comes from the one
    // condition set.
    EXPECT_EQ(0u, ContextualBars(TBarContext{}));
    // Each case starts from a fresh context and compares the full mask. backOrForwardEnabled must
    // give exactly 0x400, and a second bar showing up with it fails.
    for (const TCase& c : cases) {
        TBarContext context;
        context.*c.condition = true;
        EXPECT_EQ(Bar(c.bar), ContextualBars(context)) << "bar " << c.bar;
    }
}

TEST(InterfaceRefresh, BandMaskFollowsStyleDocumentBarAndHiddenBars) {
    // Two contexts that differ in what they need: the bullet's bar shows only with a current
    // document, the project's bar also without one.
    TBarContext bullet;
    bullet.bulletList = true;
    TBarContext project;
    project.projectOpen = true;
    struct TCase {
        const char* what;
        TBandMaskInput in;
        uint32_t expected;
    };
    // The starting point for most rows: every bit set except the contextual bars and the document
    // bar. Rows then add or remove single bits from it.
    const uint32_t current = ~kContextualBarsMask & ~Bar(kDocumentBarInBand);
    // Members a row does not name keep their defaults. The first customising row repeats the
    // bullet row with customizing added, and bit 16 goes away. With all bars shown the contextual
    // bits return, but the document bar stays off because docBarOn is not set. hideLoneDocBar
    // matters at one document and no longer at two.
    const TCase cases[] = {
        {"current style, no document", {}, current},
        {"classic style shows the classic bar", {.classicStyle = true}, Bar(kClassicToolbar)},
        {"a bullet with a document", {.hasCurrentDocument = true, .context = bullet}, current | Bar(16)},
        {"a bullet without a document", {.context = bullet}, current},
        {"a project without a document", {.context = project}, current | Bar(kProjectBar)},
        {"customising hides the contextual bars",
         {.customizing = true, .hasCurrentDocument = true, .context = bullet},
         current},
        {"customising with all bars shown",
         {.customizing = true, .showAllWhileCustomizing = true},
         ~Bar(kDocumentBarInBand)},
        {"document bar in the band, one document, not hidden",
         {.docBarOn = true, .docBarInBand = true, .documentCount = 1},
         current | Bar(kDocumentBarInBand)},
        {"document bar in the band, one document, hidden when alone",
         {.docBarOn = true, .docBarInBand = true, .hideLoneDocBar = true, .documentCount = 1},
         current},
        {"document bar in the band, two documents, hidden when alone",
         {.docBarOn = true, .docBarInBand = true, .hideLoneDocBar = true, .documentCount = 2},
         current | Bar(kDocumentBarInBand)},
        {"bars the user hid", {.hiddenBars = Bar(0) | Bar(3)}, current & ~(Bar(0) | Bar(3))},
    };
    for (const TCase& c : cases) EXPECT_EQ(c.expected, BandMask(c.in)) << c.what;
}

TEST(InterfaceRefresh, ARefreshNeverNests) {
    EXPECT_FALSE(InUpdateUI());
    {
        // The inner block ends the scope's life before the last check, which shows that its
        // destructor clears the state again.
        TUpdateUIScope scope;
        EXPECT_TRUE(InUpdateUI());
    }
    EXPECT_FALSE(InUpdateUI());
}
