// The export's temporary edits: what they give the book (page breaks, lines and full-page pictures in paragraphs of
// their own, the guide's targets) and that the document, its undo and redo lists and its modified state are as
// before afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "EbookPackageSupport.h"
#include "document/Doc.h"
#include "document/PictureTestSupport.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "editing/DispatchFlags.h"
#include "editing/EditOperationArgs.h"
#include "editing/undo/UndoHistory.h"
#include "formats/RtfReaderSupport.h"
#include "formats/ebook/EbookExport.h"
#include "formats/ebook/EbookPreparation.h"
#include "foundation/files/TempFiles.h"
#include "layout/view/CollapsedOutline.h"

namespace ebookpreparationtest {

using namespace ebooktest;

namespace {

using F = TSaveDocAsEbook_Options;

// A 20 x 20 PNG shown at the given twips; extra control words go into the group (such as "\zoomtofitpage").
std::string Pict(int goal, const std::string& extra = "") {
    // The goal of 300 twips used in most cases is 20 pixels at 15 twips each, the bitmap's own
    // size. The extra words must come before the space that separates the control words from the
    // hex data.
    auto bitmap = picturetest::MakeBitmap(20, 20, 0xFFFFFF, {TRect{2, 2, 10, 10}}, 0x2040C0);
    return "{\\pict\\pngblip\\picw20\\pich20\\picwgoal" + std::to_string(goal) + "\\pichgoal" +
           std::to_string(goal) + extra + " " + picturetest::Hex(picturetest::PngBytesOf(*bitmap)) + "}";
}

rtftest::TReadResult Read(const std::string& body) {
    return rtftest::ReadRtfText("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
                                "{\\stylesheet{\\s0\\fs24 Normal;}{\\s1\\b\\fs32 heading 1;}}" +
                                body + "}");
}

// Every shape of the document made a horizontal line.
void MakeLines(TDoc& doc) {
    // The value is in tenths of a percent, so 1000 is a line across the full width. Being nonzero,
    // it is also what makes the export treat the shape as a line.
    for (int i = 0; i < doc.Shapes.Count(); ++i) static_cast<TShape*>(doc.Shapes[i])->Props->SetProp(spPctHR, 1000);
}

std::string Book(TDoc& doc, const char* keep) {
    TSaveDocAsEbook_Options meta;
    meta[F::Title] = L"Prepared";
    const std::string path = GetUniqueTempFileName(".epub");
    // The export runs on the caller's document itself, not on a copy, so the tests can compare
    // that document before and after.
    EXPECT_TRUE(ExportEbook(doc, path, meta));
    std::string bytes = ReadBytes(path);
    DeleteFileA(path.c_str());
    if (keep) KeepForChecks(keep, bytes);
    return bytes;
}

std::vector<std::string> Dump(TDoc& doc) {
    // The paragraphs are turned into strings, so a dump taken before the export stays unchanged
    // whatever happens to the document later.
    std::vector<std::string> pars;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) pars.push_back(rtftest::Dump(*doc.GetPar(i)));
    return pars;
}

// The chapter files of a book joined, each after its name.
std::string Chapters(const std::string& book) {
    std::string all;
    // Chapter files are numbered without gaps from 001, so the first missing one ends the book.
    // Nine are enough for these tests.
    for (int n = 1; n <= 9; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Ops/%03d.html", n);
        const std::string text = Entry(book, name);
        if (text.empty()) break;
        // Skipping the four characters of "Ops/" leaves the "== 001.html" marks that the tests
        // search for.
        all += std::string("\n== ") + (name + 4) + "\n" + text;
    }
    return all;
}

// Each case is checked twice: first the preparation on its own, for its number of splits and their
// complete removal, then a full export, for the order of the results in the chapter files.
TEST(EbookPreparation, SplitsGiveBreaksLinesAndFullPagePicturesParagraphsOfTheirOwn) {
    // An object inside text needs a split before and after it, so two; at the start or end of its
    // paragraph one is enough. A page break needs one split each. A full-page picture takes two
    // and also gets a file of its own, so the text after it starts a third file.
    struct TCase {
        const char* name;
        std::string body;
        std::function<void(TDoc&)> change;
        int32_t splits;
        // In this order through the chapter files ("== 002.html" marks a file's start).
        std::vector<std::string> order;
    } const cases[] = {
        {"page-break", "\\pard\\plain One\\page Two\\par", {}, 1, {"== 001.html", ">One</p>", "== 002.html", "Two</p>"}},
        {"page-break-twice", "\\pard\\plain A\\page B\\page C\\par", {}, 2,
         {">A</p>", "== 002.html", "B</p>", "== 003.html", "C</p>"}},
        {"line-inside-text", "\\pard\\plain Left " + Pict(300) + " right\\par", MakeLines, 2,
         {">Left </p>", "<hr class=\"hr0\"/>", "right</p>"}},
        {"line-at-start", "\\pard\\plain " + Pict(300) + "After\\par", MakeLines, 1,
         {"<hr class=\"hr0\"/>", ">After</p>"}},
        {"line-at-end", "\\pard\\plain Before" + Pict(300) + "\\par", MakeLines, 1,
         {">Before</p>", "<hr class=\"hr0\"/>"}},
        {"full-page-picture", "\\pard\\plain Text " + Pict(300, "\\zoomtofitpage") + " more\\par", {}, 2,
         {"== 001.html", ">Text </p>", "== 002.html", "<img src=\"images/img1.png\" style=", "== 003.html",
          "more</p>"}},
        {"nothing-to-do", "\\pard\\plain Plain " + Pict(300) + " text\\par", {}, 0, {"Plain <img", " text</p>"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        rtftest::TReadResult r = Read(c.body);
        ASSERT_TRUE(r.Ok);
        // The shapes have to become lines before the dump is taken, so that this change counts as
        // part of the original document.
        if (c.change) c.change(*r.Doc);
        const std::vector<std::string> before = Dump(*r.Doc);
        {
            // The edits last as long as this object. Its scope ends before the comparison below,
            // because the destructor is what takes them back.
            TEbookPreparation preparation(*r.Doc);
            EXPECT_EQ(preparation.Splits(), c.splits);
            // Each split turns one paragraph into two, so the paragraph count grows by exactly the
            // number of splits.
            EXPECT_EQ(r.Doc->GetParCount(), static_cast<int32_t>(before.size()) + c.splits);
        }
        EXPECT_EQ(Dump(*r.Doc), before) << "taken back";
        // The export makes its own preparation from the restored document, so a leftover edit from
        // the block above would show up here as well.
        const std::string chapters = Chapters(Book(*r.Doc, (std::string("prepared-") + c.name).c_str()));
        size_t at = 0;
        for (const std::string& part : c.order) {
            const size_t found = chapters.find(part, at);
            ASSERT_NE(found, std::string::npos) << part << " after " << at << "\n" << chapters;
            // The next search starts behind the part just found. The parts must therefore appear
            // in the listed order, not merely somewhere in the book.
            at = found + part.size();
        }
    }
}

TEST(EbookPreparation, AfterTheExportTheDocumentAndItsHistoryAreAsBefore) {
    // A page break, a picture to be made a line and a full-page picture in one document make the
    // export perform several kinds of edit, all of which have to be undone.
    rtftest::TReadResult r = Read("\\pard\\plain\\pagebb First\\page second " + Pict(300) + " third\\par"
                                  "\\pard\\plain Last " + Pict(3000, "\\zoomtofitpage") + " line\\par");
    ASSERT_TRUE(r.Ok);
    TDoc& doc = *r.Doc;
    // Shape 0 is the picture in the first paragraph. The second one keeps its full-page mark.
    static_cast<TShape*>(doc.Shapes[0])->Props->SetProp(spPctHR, 500);
    // Two typed words in two paragraphs, the second undone: there is something to undo and something to redo.
    doc.SetStateFlag(dsfKeepsNoUndo, false);
    // The same text is typed in both paragraphs, so whether the second has it shows later if undo
    // and redo reach the right place.
    TMemory word;
    word.AppendString("Typed ");
    // Selection and caret are both moved to the start of the paragraph before each operation,
    // giving two separate steps in the history.
    for (int32_t par : {0, 1}) {
        doc.Selection->SetSingleRange(par, 0, par, 0);
        doc.CaretPos = TDocPosRec{par, 0, 0, kLineToLookUp};
        RunOperation(doc, TTypeTextArgs{.text = &word, .flags = 0});
    }
    doc.UndoHistory().Undo(true);
    ASSERT_TRUE(doc.UndoHistory().CanUndo());
    ASSERT_TRUE(doc.UndoHistory().CanRedo());
    // Typing has marked the document as changed. Clearing that now makes a mark left behind by the
    // export visible.
    doc.SetModified(false);
    // A selection that is not empty and not at the start shows whether it is restored or merely
    // reset.
    doc.Selection->SetSingleRange(1, 1, 1, 3);
    doc.CaretPos = TDocPosRec{1, 3, 0, kLineToLookUp};
    const std::vector<std::string> before = Dump(doc);
    // Count and index together fix the position in the history: the entries that exist and how
    // many of them are currently applied.
    const int32_t count = doc.UndoHistory().Count(), index = doc.UndoHistory().Index();

    const std::string book = Book(doc, "prepared-restored");
    // Without this check the comparisons below would also pass if the export had made no edits at
    // all.
    EXPECT_NE(Chapters(book).find("<hr class=\"hr0\"/>"), std::string::npos) << "the edits were made";

    EXPECT_EQ(Dump(doc), before);
    EXPECT_EQ(doc.UndoHistory().Count(), count);
    EXPECT_EQ(doc.UndoHistory().Index(), index);
    // A new recorded edit normally discards the redo list, so the temporary edits must not go
    // through the history as ordinary ones.
    EXPECT_TRUE(doc.UndoHistory().CanRedo()) << "the user's redo is kept";
    EXPECT_EQ(doc.Modified, 0);
    ASSERT_EQ(doc.Selection->GetCount(), 1);
    EXPECT_EQ(doc.Selection->GetRange(0)->StartPos.CharIndex, 1);
    EXPECT_EQ(doc.Selection->GetRange(0)->EndPos.CharIndex, 3);
    // The history still answers for this text: redo and undo walk it as before.
    doc.UndoHistory().Redo();
    // The redone step refers to paragraph 1 by its index. It finds the right text if the
    // paragraphs are numbered as they were before the export.
    EXPECT_NE(rtftest::Dump(*doc.GetPar(1)).find("Typed "), std::string::npos);
    // The first undo takes back the word just redone, the second the word in paragraph 0. After
    // that the history has nothing left to undo.
    doc.UndoHistory().Undo(true);
    doc.UndoHistory().Undo(true);
    EXPECT_FALSE(doc.UndoHistory().CanUndo());
    EXPECT_EQ(Dump(doc).size(), before.size());
}

TEST(EbookPreparation, TheGuideNamesTheTableOfContentsAndTheBeginning) {
    // The contents field holds one hyperlink to the bookmark "chap". Four backslashes here become
    // two in the RTF, which stand for one literal backslash in the field's instruction.
    const std::string toc =
        "{\\field{\\*\\fldinst TOC \\\\o \"1-1\" \\\\h}{\\fldrslt "
        "{\\field{\\*\\fldinst HYPERLINK \\\\l \"chap\"}{\\fldrslt Chapter}}\\par}}";
    // Without a "start" bookmark the beginning is the target of the contents' link, here the
    // chapter heading. A "start" bookmark takes precedence. On its own, with neither contents nor
    // cover in the book, it produces no guide entry.
    struct TCase {
        const char* name;
        std::string body;
        bool toc;
        std::string text;  // the word the beginning's anchor stands before, "" for none
    } const cases[] = {
        {"toc-without-bookmark",
         "\\pard\\plain " + toc + "\\pard\\plain\\s1 {\\*\\bkmkstart chap}Chapter{\\*\\bkmkend chap}\\par"
                                   "\\pard\\plain Text\\par",
         true, "Chapter"},
        {"start-overrides", "\\pard\\plain " + toc + "\\pard\\plain\\s1 {\\*\\bkmkstart chap}Chapter{\\*\\bkmkend chap}"
                                                      "\\par\\pard\\plain {\\*\\bkmkstart start}Text{\\*\\bkmkend start}\\par",
         true, "Text"},
        {"no-toc", "\\pard\\plain {\\*\\bkmkstart start}Text{\\*\\bkmkend start}\\par", false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        rtftest::TReadResult r = Read(c.body);
        ASSERT_TRUE(r.Ok);
        // The count is taken before the export because the contents need an anchor in the book,
        // and the bookmark made for it must be gone afterwards.
        const int32_t bookmarks = r.Doc->GetBookmarkList().Count();
        const std::string book = Book(*r.Doc, (std::string("prepared-guide-") + c.name).c_str());
        const std::string opf = Entry(book, "Ops/content.opf");
        // The search text includes the "#a" of a fragment, so a link to the file without an anchor
        // would not be accepted.
        EXPECT_EQ(opf.find("<reference type=\"toc\" title=\"Table of Contents\" href=\"001.html#a") != std::string::npos,
                  c.toc)
            << opf;
        const size_t text = opf.find("<reference type=\"text\" title=\"Beginning\" href=\"");
        EXPECT_EQ(text != std::string::npos, !c.text.empty()) << opf << "\nthe guide needs a cover or a contents";
        if (text != std::string::npos && !c.text.empty()) {
            // The anchor's name lies between the "#" and the closing quote: href="001.html#a1"
            // would give a1. The chapter must then contain that id directly before the expected
            // word, which proves that the guide's link leads to the right place.
            const size_t hash = opf.find('#', text), quote = opf.find('"', hash);
            const std::string anchor = "id=\"" + opf.substr(hash + 1, quote - hash - 1) + "\"></a>" + c.text;
            EXPECT_NE(Chapters(book).find(anchor), std::string::npos) << anchor << Chapters(book);
        }
        EXPECT_EQ(r.Doc->GetBookmarkList().Count(), bookmarks) << "the contents' bookmark was taken back";
    }
}

}  // namespace

namespace {

// Text under a collapsed heading is in the book, and the heading is collapsed again afterwards.
TEST(EbookPreparation, TextUnderACollapsedHeadingIsInTheBook) {
    // The outline levels make both headings able to collapse. The second one ends the span of the
    // first, so just the paragraph between them is hidden.
    rtftest::TReadResult r = Read("\\pard\\plain\\s1\\outlinelevel0 Chapter\\par\\pard\\plain Hidden body text.\\par"
                                  "\\pard\\plain\\s1\\outlinelevel0 Next\\par\\pard\\plain Shown.\\par");
    ASSERT_TRUE(r.Ok);
    TDoc& doc = *r.Doc;
    // The flag is set directly on the paragraph, so the stored spans have to be marked dirty or
    // the checks below would see the old state.
    doc.GetPar(0)->Format.Collapsed = 1;
    MarkCollapsedSpansDirty(doc);
    // These two checks make sure that the text really is hidden before the export; otherwise
    // finding it in the book would prove nothing.
    ASSERT_EQ(GetCollapsedRangeCount(doc), 1);
    ASSERT_TRUE(IsParHidden(doc, 1));
    const std::string chapters = Chapters(Book(doc, "prepared-collapsed"));
    EXPECT_NE(chapters.find("Hidden body text.</p>"), std::string::npos) << chapters;
    // The export has to show the text for writing, so both the number of collapsed ranges and the
    // hidden paragraph are compared with the state before it.
    EXPECT_EQ(GetCollapsedRangeCount(doc), 1);
    EXPECT_TRUE(IsParHidden(doc, 1)) << "the heading is collapsed again";
}

}  // namespace

}  // namespace ebookpreparationtest
