// Lines that leave their box: between an edit that rebuilds or releases a paragraph's lines and the next
// pagination, the boxes must list no line that went back to the pool (and may now belong to another paragraph)
// or was freed with the pool; the lookups, the hit test, line numbers, the dump and the caret still work.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "PaginationTestSupport.h"
#include "document/DocEngine.h"
#include "layout/view/DocView.h"
#include "layout/LayoutDump.h"
#include "layout/LayoutWindowServices.h"

namespace {

using pagetest::PageFixture;
using pagetest::Words;

using TLineSet = std::set<const TLine*>;
using TEntries = std::map<std::pair<const TBox*, int>, const TPar*>;

int32_t gClientWidth = 400, gClientHeight = 300;
bool FakeClient(TDoc&, bool, int32_t& w, int32_t& h) {
    w = gClientWidth;
    h = gClientHeight;
    return true;
}

// What is wrong with the entries of the box's tree, one fault a line. A line in `gone` has left (it may be freed)
// and is only compared, never read. A listed line must list back to its entry, be a line of its paragraph, and
// be of the paragraph that `expected` recorded for the entry (when given).
std::string ListingFaults(const TBox& box, const TLineSet& gone, const TEntries* expected) {
    std::string faults;
    for (int i = 0; i < box.LineCount(); ++i) {
        const TLine* line = box.GetLine(i);
        if (!line) continue;
        const std::string at = "entry " + std::to_string(i) + ": ";
        if (gone.count(line)) {
            faults += at + "a line that left\n";
            continue;
        }
        if (line->Box != &box || line->BoxIndex != i) faults += at + "the line stands elsewhere\n";
        const TPar* par = line->Par;
        if (!par || line->Index < 0 || line->Index >= par->GetLineCount() || par->GetLine(line->Index) != line)
            faults += at + "not a line of its paragraph\n";
        if (expected) {
            const auto it = expected->find({&box, i});
            if (it == expected->end() || it->second != par) faults += at + "a line of another paragraph\n";
        }
    }
    for (int i = 0; i < box.ChildCount(); ++i) faults += ListingFaults(*box.Child(i), gone, expected);
    return faults;
}

std::string PageFaults(const TDoc& doc, const TLineSet& gone = {}, const TEntries* expected = nullptr) {
    std::string faults;
    for (int p = 0; p < doc.GetPageCount(); ++p) {
        const std::string f = ListingFaults(*doc.GetPage(p), gone, expected);
        if (!f.empty()) faults += "page " + std::to_string(p) + ":\n" + f;
    }
    return faults;
}

void RecordEntries(const TBox& box, TEntries& entries) {
    for (int i = 0; i < box.LineCount(); ++i)
        if (const TLine* line = box.GetLine(i)) entries[{&box, i}] = line->Par;
    for (int i = 0; i < box.ChildCount(); ++i) RecordEntries(*box.Child(i), entries);
}

int NilEntries(const TBox& box) {
    int n = 0;
    for (int i = 0; i < box.LineCount(); ++i) n += box.GetLine(i) ? 0 : 1;
    for (int i = 0; i < box.ChildCount(); ++i) n += NilEntries(*box.Child(i));
    return n;
}

TLineSet LineSetOf(const TPar& par) {
    TLineSet lines;
    for (int i = 0; i < par.GetLineCount(); ++i) lines.insert(par.GetLine(i));
    return lines;
}

bool DumpMentionsPar(const std::string& dump, int32_t par) {
    return dump.find("line p" + std::to_string(par) + " ") != std::string::npos;
}

class StaleLinesTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        TLayoutWindowServices view = Answers<TLayoutWindowServices>();
        view.clientSize = FakeClient;
        Install<TLayoutWindowServices>(view);
        for (int i = 0; i < kParagraphs; ++i) Add(Words(20));
        Paginate();
        original = DumpLayout(*doc);
        ASSERT_EQ(PageFaults(*doc), "");
        // The edited paragraph: the first that starts inside page 1's line box with the next paragraph after it
        // in the same box.
        for (int32_t p = 0; p + 1 < doc->GetParCount() && !edited; ++p) {
            const TLine* first = doc->GetPar(p)->GetLine(0);
            const TLine* next = doc->GetPar(p + 1)->GetLine(0);
            if (first->Box && first->Box->Page == doc->GetPage(1) && first->BoxIndex > 0 && next->Box == first->Box) {
                edited = doc->GetPar(p);
                following = doc->GetPar(p + 1);
            }
        }
        ASSERT_NE(edited, nullptr);
        page = doc->GetPage(1);
        for (int p = 0; p < doc->GetPageCount(); ++p) RecordEntries(*doc->GetPage(p), entries);
        const TLine* line = edited->GetLine(0);
        hit = line->Box->PointToPage(
            TPoint32{line->Box->ViewInsets.left + 2, line->Box->ViewInsets.top + doc->TwipsToPixelsY(line->Top) + 2});
        followingNumber = page->GetLineNumber(following->GetLine(0));
        editedLinesOnPage = PlacedOnPage(*edited);
        doc->MoveCaretTo(following->Index, 0, kLineToLookUp, 0);
        caretX = doc->View().CaretX;
        caretY = doc->View().CaretY;
    }

    int PlacedOnPage(const TPar& par) const {
        int n = 0;
        for (int i = 0; i < par.GetLineCount(); ++i) n += par.GetLine(i)->Box && par.GetLine(i)->Box->Page == page;
        return n;
    }

    // The walks that read lines out of boxes, run over the layout as the edit left it. `lost`: how many of the
    // edited paragraph's lines are no longer listed on page 1.
    void ExpectWalksSkipTheGap(int lost) {
        SCOPED_TRACE("walks before paginating again");
        for (int p = 0; p < doc->GetPageCount(); ++p) {
            const TPage* pg = doc->GetPage(p);
            TList* lines = pg->CollectLines(kAnyStory);
            EXPECT_EQ(lines->Count(), pg->GetLineCount(kAnyStory));
            for (int i = 0; i < lines->Count(); ++i) {
                const auto* line = static_cast<const TLine*>((*lines)[i]);
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->Box ? line->Box->Page : nullptr, pg);
            }
            delete lines;
            const TLine* first = pg->GetFirstLine(kAnyStory);
            const TLine* last = pg->GetLastLine(kAnyStory);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(first->Box->Page, pg);
            EXPECT_EQ(last->Box->Page, pg);
            EXPECT_FALSE(pg->IsEmpty());
        }
        const TBox* found = page->FindLineAtPoint(hit.x, hit.y, false, kAnyStory);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(found->HoldsLines());
        EXPECT_EQ(page->GetLineNumber(following->GetLine(0)), followingNumber - lost);
        const std::string dump = DumpLayout(*doc);
        EXPECT_EQ(DumpMentionsPar(dump, edited->Index), lost < editedLinesOnPage);
        doc->MoveCaretTo(following->Index, 0, kLineToLookUp, 0);
        EXPECT_EQ(doc->View().CaretX, caretX);
        EXPECT_EQ(doc->View().CaretY, caretY);
        TDocRangeRec range{};
        SetDocRange(following->Index, 0, following->Index, 3, range);
        doc->View().ScrollX = doc->View().ScrollY = 0;
        doc->ScrollToY(doc->View().CaretY - 20);
        EXPECT_TRUE(doc->IsRangeVisible(range));
    }

    // End-of-command processing: pagination from the first dirty page puts every line back in a box.
    void PaginateAgain() {
        const int32_t from = doc->PostActions[0]->FirstDirtyPage;
        ASSERT_NE(from, kNoDirtyPage);
        doc->Paginate(from, 0x7FFFFFFF);
        EXPECT_EQ(PageFaults(*doc), "");
        EXPECT_EQ(layouttest::BrokenLayoutInvariants(*doc), "");
        for (int p = 0; p < doc->GetPageCount(); ++p) EXPECT_EQ(NilEntries(*doc->GetPage(p)), 0) << p;
        for (int i = 0; i < edited->GetLineCount(); ++i) EXPECT_NE(edited->GetLine(i)->Box, nullptr) << i;
    }

    static constexpr int kParagraphs = 10;
    std::string original;
    TPar* edited = nullptr;
    TPar* following = nullptr;
    TPage* page = nullptr;
    TEntries entries;
    TPoint32 hit{};
    int32_t followingNumber = 0;
    int editedLinesOnPage = 0;
    int32_t caretX = 0, caretY = 0;
};

void InsertBeforeMark(TPar& par, const std::string& text) {
    par.Content.Insert(text.data(), par.CharToStreamOffset(par.GetCharCount() - 1), static_cast<int32_t>(text.size()));
    par.RebuildClasses();
    par.ContentChanged();
}

void DeleteBeforeMark(TPar& par) {
    par.Content.Delete(par.CharToStreamOffset(par.GetCharCount() - 2), 1);
    par.RebuildClasses();
    par.ContentChanged();
}

// How an edit leaves the paragraph's lines: released for pagination to build again, built again at once, laid
// out again in place (the same number of lines in the old places), or laid out again with more lines.
enum class TEdit { Released, RebuiltAtOnce, DeletedInPlace, RelaidWithMoreLines };

TEST_F(StaleLinesTest, EditedParagraphsLeaveNoStaleLinesBeforePaginationRuns) {
    struct Case {
        const char* name;
        TEdit edit;
        bool inPlace;        // the new lines take the old entries
        bool sameLayout;     // pagination gives back the layout of before
    } cases[] = {
        {"released", TEdit::Released, false, true},
        {"rebuilt at once", TEdit::RebuiltAtOnce, false, true},
        {"deleted in place", TEdit::DeletedInPlace, true, false},
        {"relaid with more lines", TEdit::RelaidWithMoreLines, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        edited = following = nullptr;
        entries.clear();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const TLineSet old = LineSetOf(*edited);
        TPostActions& post = *doc->PostActions[0];
        post.Reset();
        switch (c.edit) {
            case TEdit::Released: {
                MarkParDirty(*doc, edited->Index);
                edited->ResetLayout(false, 0);
                // Another paragraph takes the released lines from the pool.
                TPar scratch(doc.get());
                doctest::Append(scratch, Words(30));
                scratch.ResetLayout(true, 2880);
                EXPECT_EQ(PageFaults(*doc, {}, &entries), "");
                break;
            }
            case TEdit::RebuiltAtOnce: {
                MarkParDirty(*doc, edited->Index);
                const int32_t width = edited->GetLine(0)->Box->GetTextWidth(edited->Index);
                edited->ResetLayout(true, width);  // the pool gives the same lines back, last first
                break;
            }
            case TEdit::DeletedInPlace:
                // A character deleted from the last line: the lines before it stay as they are.
                DeleteBeforeMark(*edited);
                doc->RelayoutPar(edited->Index);
                EXPECT_EQ(post.FirstDirtyPage, kNoDirtyPage);
                break;
            case TEdit::RelaidWithMoreLines:
                InsertBeforeMark(*edited, " " + Words(30, "extra"));
                doc->RelayoutPar(edited->Index);
                EXPECT_NE(post.FirstDirtyPage, kNoDirtyPage);
                break;
        }
        const TLineSet gone = c.edit == TEdit::Released ? old : TLineSet{};
        ASSERT_EQ(PageFaults(*doc, gone, &entries), "");
        EXPECT_EQ(layouttest::BrokenLayoutInvariants(*doc), "");
        EXPECT_EQ(NilEntries(*page), c.inPlace ? 0 : editedLinesOnPage);
        ExpectWalksSkipTheGap(c.inPlace ? 0 : editedLinesOnPage);
        if (c.inPlace) continue;
        PaginateAgain();
        if (c.sameLayout) {
            EXPECT_EQ(DumpLayout(*doc), original);
        }
    }
}

// Trimming the pools frees the lines a released paragraph gave back; no box may still list them.
TEST_F(StaleLinesTest, TrimmingThePoolsLeavesNoFreedLineListed) {
    const TLineSet old = LineSetOf(*edited);
    doc->PostActions[0]->Reset();
    MarkParDirty(*doc, edited->Index);
    edited->ResetLayout(false, 0);
    TrimEnginePools();
    EXPECT_EQ(PooledLineCount(), 0);
    ASSERT_EQ(PageFaults(*doc, old, &entries), "");
    EXPECT_EQ(NilEntries(*page), editedLinesOnPage);
    ExpectWalksSkipTheGap(editedLinesOnPage);
    PaginateAgain();
    EXPECT_EQ(DumpLayout(*doc), original);
}

// Two line boxes in one story, each holding one paragraph's lines, on a page with a 1:1 view.
class StaleBoxLinesTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        first = Add(Words(8));
        second = Add(Words(8));
        for (TPar* par : {first, second}) {
            par->ResetLayout(true, 600);
            ASSERT_GE(par->GetLineCount(), 3);
        }
        page = NewPage(doc.get());
        doc->View().Pages.Add(page);
        page->ViewBounds = page->Bounds = TRect{0, 0, 1000, 1000};
        TBox* story = Child(page, bfStory, TRect{0, 0, 1000, 1000});
        top = Child(story, bfLines, TRect{0, 0, 1000, 400});
        bottom = Child(story, bfLines, TRect{0, 500, 1000, 900});
        for (int i = 0; i < first->GetLineCount(); ++i) top->AddLine(first->GetLine(i));
        for (int i = 0; i < second->GetLineCount(); ++i) bottom->AddLine(second->GetLine(i));
    }

    static TBox* Child(TBox* parent, uint32_t flags, TRect bounds) {
        TBox* box = NewBox(bcBox, parent);
        box->Flags = flags;
        box->Kind = stMain;
        box->ViewBounds = box->Bounds = bounds;
        parent->Add(box);
        return box;
    }

    TPar* first = nullptr;
    TPar* second = nullptr;
    TPage* page = nullptr;
    TBox* top = nullptr;
    TBox* bottom = nullptr;
};

// A line that goes back to the pool or is destroyed clears its own entry; the entry keeps its place (the
// others keep their indexes) and every walk skips it.
TEST_F(StaleBoxLinesTest, ALeavingLineLeavesANilEntryThatWalksSkip) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "to the pool");
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const int n = first->GetLineCount();
        TLine* middle = first->GetLine(1);
        first->Lines->Delete(1);
        if (destroy) {
            delete middle;
        } else {
            ReleaseLine(middle);
        }
        ASSERT_EQ(top->LineCount(), n);
        EXPECT_EQ(top->GetLine(1), nullptr);
        EXPECT_EQ(top->GetLine(2)->BoxIndex, 2);
        EXPECT_EQ(page->GetLineCount(kAnyStory), n - 1 + second->GetLineCount());
        TList* lines = top->CollectLines(kAnyStory);
        EXPECT_EQ(lines->Count(), n - 1);
        EXPECT_EQ(lines->IndexOf(nullptr), -1);
        delete lines;
        EXPECT_EQ(page->GetLineNumber(top->GetLine(2)), 1);
        EXPECT_NE(DumpBox(*top, 0).find("line -"), std::string::npos);
    }
}

// A box whose lines have all left holds none: lookups pass over it to the next box that does, and the hit test
// never answers with it.
TEST_F(StaleBoxLinesTest, ABoxWhoseLinesAllLeftHoldsNone) {
    for (const bool releaseFirst : {true, false}) {
        SCOPED_TRACE(releaseFirst ? "top box emptied" : "bottom box emptied");
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        TPar* gone = releaseFirst ? first : second;
        TPar* kept = releaseFirst ? second : first;
        TBox* emptied = releaseFirst ? top : bottom;
        TBox* holding = releaseFirst ? bottom : top;
        const int entries = emptied->LineCount();
        gone->ResetLayout(false, 0);
        EXPECT_EQ(emptied->LineCount(), entries);
        EXPECT_FALSE(emptied->HoldsLines());
        EXPECT_TRUE(emptied->IsEmpty());
        EXPECT_FALSE(page->IsEmpty());
        EXPECT_EQ(page->GetFirstLine(kAnyStory), kept->GetLine(0));
        EXPECT_EQ(page->GetLastLine(kAnyStory), kept->GetLine(kept->GetLineCount() - 1));
        const int32_t y = emptied->Bounds.top + 10;
        EXPECT_EQ(page->FindLineAtPoint(500, y, false, kAnyStory), holding);
        // Cutting and detaching pass over the nil entries.
        emptied->CutLines(1);
        EXPECT_EQ(emptied->LineCount(), 1);
        holding->DetachLines();
        EXPECT_EQ(kept->GetLine(0)->Box, nullptr);
        EXPECT_TRUE(page->IsEmpty());
        EXPECT_EQ(page->GetFirstLine(kAnyStory), nullptr);
    }
}

// Only the entry that holds the leaving line is cleared: a line whose index is out of date leaves another
// line's entry alone.
TEST_F(StaleBoxLinesTest, AnEntryIsClearedOnlyByTheLineItHolds) {
    TLine* line = first->GetLine(0);
    line->BoxIndex = 1;  // the entry of the first paragraph's second line
    first->Lines->Delete(0);
    ReleaseLine(line);
    EXPECT_EQ(top->GetLine(1), first->GetLine(0));
    EXPECT_EQ(top->GetLine(1)->Box, top);
    top->ClearLineSlot(0);  // what the line should have cleared; out of range is ignored too
    top->ClearLineSlot(top->LineCount());
    top->ClearLineSlot(-1);
    EXPECT_EQ(top->GetLine(0), nullptr);
}

}  // namespace
