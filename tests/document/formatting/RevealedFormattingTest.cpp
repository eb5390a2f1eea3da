// Revealed formatting (the three collections, tables, fields, bookmarks and broken references), similar-format
// selection and the search start marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/FieldsFixture.h"
#include "document/TextDocSupport.h"
#include "document/ViewDocSupport.h"
#include "document/fields/Field.h"
#include "document/formatting/RevealedFormatting.h"
#include "document/fonts/FontQueries.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"

namespace revealedformattingtest {

using doctest::DocOf;
using viewtest::Str;

namespace {

// Fonts 10 to 19 are one face in several character sets, and so on by tens.
bool SameFaceByTens(int32_t a, int32_t b) {
    // Integer division drops the last digit: 12 and 15 both give 1 and are one face, while 25
    // gives 2.
    return a / 10 == b / 10;
}

// Replaces three pieces of global state for each test: the font services, the reveal options and
// the message box. A test that changes the options itself can leave them changed, since the
// destructor restores them.
class RevealFixture : public FieldsFixture {
protected:
    // Only the face comparison is replaced; the character set function is carried over from the
    // services in force. The options are saved in the initialiser list, before the body overwrites
    // them.
    RevealFixture()
        : fonts_(TFontServices{SameFaceByTens, Answers<TFontServices>().charset}), options_(RevealOptions()) {
        RevealOptions() = roAsIs;
        // The list of messages is static and outlives a test, so texts from an earlier one must be
        // dropped here.
        shown().clear();
        oldAsk_ = Install<TAskUserServices>({&Answer});
    }
    ~RevealFixture() override {
        RevealOptions() = options_;
        Install<TAskUserServices>(oldAsk_);
    }

    // Static because Answer is installed as a plain function and has no fixture object to store
    // its texts in.
    static std::vector<std::string>& shown() {
        static std::vector<std::string> texts;
        return texts;
    }
    // Stands in for the message box: it records the text and answers OK at once, so no test waits
    // for a user. A message of another kind than information fails the test.
    static int Answer(const std::string& text, TMsgKind kind, uint16_t) {
        EXPECT_EQ(kind, mkInformation);
        shown().push_back(text);
        return mrOK;
    }

    // The ranges of the entry of a property and value, "-" when there is none.
    static std::string RangesOf(TDoc& doc, int collection, int32_t property, int32_t value) {
        const TRevealedFormatting& c = doc.Revealed().Collections[collection];
        const int i = c.Find(property, value);
        return i < 0 ? "-" : Str(c.Ranges(i));
    }
    // Counts the entries of a property whatever their values, so 0 means the property is not
    // revealed at all.
    static int EntriesOf(TDoc& doc, int collection, int32_t property) {
        const TRevealedFormatting& c = doc.Revealed().Collections[collection];
        int n = 0;
        for (int i = 0; i < c.Count(); ++i) n += c.Property(i) == property;
        return n;
    }
    static void RevealAll(TDoc& doc) {
        TPooledFragment all;
        doc.GetAllStoryRanges(*all);
        doc.RevealFormatting(*all);
    }

    TSeamScope<TFontServices> fonts_;
    uint32_t options_;
    TAskUserServices oldAsk_;
};

}  // namespace

TEST_F(RevealFixture, AFontIsListedOnceForItsFaceAndAdjacentParagraphsFormOneRange) {
    auto doc = DocOf({"<0=12>abc{2}", "<0=15>def{2}", "<0=25>ghi{2}"});
    RevealAll(*doc);
    EXPECT_EQ(EntriesOf(*doc, rcCharacter, cpFont), 2);
    // The entry is filed under 10, a font the text does not use: one number stands for the whole
    // face. Each end index counts the paragraph mark, so "def" ends at 4.
    EXPECT_EQ(RangesOf(*doc, rcCharacter, cpFont, 10), "0:0-1:4");  // two character sets of one face
    EXPECT_EQ(RangesOf(*doc, rcCharacter, cpFont, 20), "2:0-2:4");
    EXPECT_EQ(RangesOf(*doc, rcParagraph, 5, DefaultParFormat.Alignment), "0:0-2:4");
    EXPECT_EQ(EntriesOf(*doc, rcCharacter, cpCharStyle), 0);  // the character style is not revealed
    EXPECT_EQ(EntriesOf(*doc, rcParagraph, 0), 0);            // the first indent goes with the left indent
    EXPECT_EQ(EntriesOf(*doc, rcParagraph, 20), 0);           // nor the list and table properties
}

TEST_F(RevealFixture, RunsOfAValueApartInAParagraphAreSeparateRanges) {
    auto doc = DocOf({"<2=1>ab<2=0>cd<2=1>ef{2}", "<2=1>gh{2}"});
    RevealAll(*doc);
    // The mark after "ef" is bold as well, so that run reaches the paragraph's end and joins the
    // wholly bold second paragraph: 0:4 to 1:3.
    EXPECT_EQ(RangesOf(*doc, rcCharacter, cpBold, 1), "0:0-0:2, 0:4-1:3");
    EXPECT_EQ(RangesOf(*doc, rcCharacter, cpBold, 0), "0:2-0:4");
    // A part of a paragraph.
    TPooledFragment part;
    viewtest::SetRanges(*part, {viewtest::Range(0, 1, 0, 5)});
    doc->RevealFormatting(*part);
    // Both runs are cut to the asked range: of "ab" only "b" is left, of "ef" only "e".
    EXPECT_EQ(RangesOf(*doc, rcCharacter, cpBold, 1), "0:1-0:2, 0:4-0:5");
}

TEST_F(RevealFixture, WithoutTheAsIsOptionAndASelectionTheCaretsFormatStandsForTheText) {
    RevealOptions() = 0;
    auto doc = DocOf({"ab<2=1>cd{2}"});
    doc->CurCharFormat[cpBold] = 1;
    RevealAll(*doc);
    // Even "ab", which is not bold in the text, is listed as bold, since the current format is
    // taken for the whole paragraph.
    EXPECT_EQ(RangesOf(*doc, rcCharacter, cpBold, 1), "0:0-0:5");
    EXPECT_EQ(RangesOf(*doc, rcCharacter, cpBold, 0), "-");
}

TEST_F(RevealFixture, SpecialObjectsAreOneCharacterEachAndNeverJoin) {
    auto doc = DocOf({"{9}{9}x{7}y{13}{2}"});
    RevealAll(*doc);
    // The two objects touch at position 1. Text runs of one value would be joined there, but each
    // object must stay a range of its own.
    EXPECT_EQ(RangesOf(*doc, rcSpecial, 9, 9), "0:0-0:1, 0:1-0:2");
    EXPECT_EQ(RangesOf(*doc, rcSpecial, 7, 7), "0:3-0:4");
    EXPECT_EQ(RangesOf(*doc, rcSpecial, 13, 13), "0:5-0:6");
    EXPECT_EQ(RangesOf(*doc, rcSpecial, 2, 2), "-");  // the paragraph mark is none
}

TEST_F(RevealFixture, RangesContinueOverTableRowEndsAndTheTableIsRecordedOnce) {
    viewtest::TTableDoc t;
    RevealAll(*t.doc);
    // The default font has to be turned into the number of its face first, because entries are
    // filed under that number.
    EXPECT_EQ(RangesOf(*t.doc, rcCharacter, cpFont, FaceGroupFont(t.doc->DocDefaultCharFormat[cpFont])), "0:0-17:6");
    EXPECT_EQ(Str(*t.doc->Revealed().Tables), "1:0-16:1");
}

TEST_F(RevealFixture, WithTheStyleOptionAParagraphLikeItsStyleShowsNoParagraphProperties) {
    auto doc = DocOf({"Centred{2}", "Right{2}"});
    auto* style = new TStyle(&doc->GetStyles());
    style->Name = style->DisplayName = "Centred";
    style->ParFormat.Alignment = 1;
    style->ParFormat.LeftIndent = 720;
    style->ParFormat.FirstIndent = 0;
    const int index = doc->GetStyles().AddStyle(style);
    for (int32_t i = 0; i < 2; ++i) {
        TParFormatRec& f = doc->GetPar(i)->Format;
        // Both paragraphs get exactly the style's formats. Only then is the second one's alignment
        // changed to 2, so one difference is left to reveal.
        style->GetEffectiveFormats(nullptr, &f, efListIndents);
        f.StyleIndex = static_cast<int16_t>(index);
    }
    doc->GetPar(1)->Format.Alignment = 2;
    RevealOptions() = roAsIs | roStyleDifferences;
    RevealAll(*doc);
    const TRevealedFormatting& pars = doc->Revealed().Collections[rcParagraph];
    ASSERT_EQ(pars.Count(), 1);
    EXPECT_EQ(pars.Property(0), 5);  // Alignment: right, only in the second paragraph
    EXPECT_EQ(pars.Value(0), 2);
    EXPECT_EQ(Str(pars.Ranges(0)), "1:0-1:6");
}

TEST_F(RevealFixture, ReferencesToMissingBookmarksAreBrokenButNotHyperlinksWithAnAddress) {
    TField* kept = Make(fkBookmark);
    kept->Instruction = L"Kept";
    TField* gone = Make(fkBookmark);  // deleted: its marks are no longer in the text
    gone->Instruction = L"gone";
    TField* toKept = Make(fkField, ftHyperlink);
    // The bookmark is called "Kept" and the link says "kept": names must match without regard to
    // case, or this link would count as broken.
    toKept->Instruction = L"HYPERLINK \\l \"kept\"";
    TField* toGone = Make(fkField, ftHyperlink);
    toGone->Instruction = L"HYPERLINK \\l \"gone\"";
    TField* withAddress = Make(fkField, ftHyperlink);
    withAddress->Instruction = L"HYPERLINK \"http://example.com/\" \\l \"gone\"";
    TField* pageRef = Make(fkField, ftPageRef);
    pageRef->Instruction = L"PAGEREF gone \\h";
    TField* noteRef = Make(fkField, ftNoteRef);
    noteRef->Instruction = L"NOTEREF Kept";
    std::string text = S(kept) + "here" + E(kept) + " ";
    // The "gone" bookmark is left out here, so its field object exists while the text has no marks
    // for it.
    for (TField* f : {toKept, toGone, withAddress, pageRef, noteRef}) text += S(f) + "link" + E(f) + " ";
    auto doc = DocOf({"Before.{2}", text + "{2}"});
    RevealAll(*doc);
    const TRevealedState& state = doc->Revealed();
    ASSERT_EQ(state.BrokenRefs.Count(), 2);
    EXPECT_EQ(state.BrokenRefs[0], toGone);
    EXPECT_EQ(state.BrokenRefs[1], pageRef);
    // The five references are counted here, broken or not; the bookmark is listed separately.
    EXPECT_EQ(state.Fields.Count(), 5);
    ASSERT_EQ(state.Bookmarks.Count(), 1);
    EXPECT_EQ(state.Bookmarks[0], kept);
    // Only what lies in the ranges.
    TPooledFragment first;
    // "Before." and its mark take 8 characters, so this range covers the first paragraph and none
    // of the fields.
    viewtest::SetRanges(*first, {viewtest::Range(0, 0, 0, 8)});
    doc->RevealFormatting(*first);
    EXPECT_EQ(doc->Revealed().BrokenRefs.Count(), 0);
    EXPECT_EQ(doc->Revealed().Fields.Count(), 0);
}

TEST_F(RevealFixture, TheSameRangesAreNotCollectedAgainUntilTheSelectionChanges) {
    auto doc = DocOf({"ab<2=1>cd{2}"});
    RevealAll(*doc);
    EXPECT_EQ(RangesOf(*doc, rcCharacter, cpBold, 0), "0:0-0:2");
    RevealOptions() = 0;  // the caret's format would stand for the text now
    doc->CurCharFormat[cpBold] = 1;
    // The ranges are the same as before, so the earlier result stands although the options have
    // changed in between.
    RevealAll(*doc);
    EXPECT_EQ(RangesOf(*doc, rcCharacter, cpBold, 0), "0:0-0:2");  // kept
    doc->SelectionChanged();                                       // a selection change makes it stale
    // Set again so that the check does not depend on what the selection change does to the current
    // format.
    doc->CurCharFormat[cpBold] = 1;
    RevealAll(*doc);
    EXPECT_EQ(RangesOf(*doc, rcCharacter, cpBold, 0), "-");
}

TEST_F(RevealFixture, SimilarFormattingSelectsEveryFragmentFormattedLikeTheSelection) {
    RevealOptions() = roStyleDifferences;  // the selection works as is, whatever the panel's options
    auto doc = DocOf({"plain <2=1>bold<2=0> text <2=1>more<2=0>.{2}", "<2=1>last{2}"});
    doc->Select(0, 6, 0, 10);
    // The first argument asks for equal character formatting, the second for equal paragraph
    // formatting.
    doc->SelectSimilarlyFormatted(true, false);
    // "plain " takes 6 characters, so "bold" is 6 to 10 and "more" 16 to 20. The last paragraph is
    // bold including its mark, hence 0 to 5.
    EXPECT_EQ(Str(*doc->Selection), "0:6-0:10, 0:16-0:20, 1:0-1:5");
    EXPECT_EQ(doc->CaretPos.ParIndex, 0);
    EXPECT_EQ(doc->CaretPos.CharIndex, 6);
    EXPECT_EQ(shown(), std::vector<std::string>{"3 similarly formatted fragment(s) found."});
    // The search collects with options of its own and has to put the panel's back.
    EXPECT_EQ(RevealOptions(), uint32_t{roStyleDifferences});
    EXPECT_EQ(doc->Revealed().CollectedRanges, nullptr);  // the panel's next collection starts afresh
}

TEST_F(RevealFixture, SimilarFormattingByParagraphFromTheCaret) {
    auto doc = DocOf({"One{2}", "Two{2}", "Three{2}"});
    doc->GetPar(0)->Format.Alignment = 1;
    doc->GetPar(2)->Format.Alignment = 1;
    // The selection is empty, so the caret's paragraph serves as the pattern and is itself
    // selected in full.
    doc->Select(0, 1, 0, 1);
    doc->SelectSimilarlyFormatted(false, true);
    EXPECT_EQ(Str(*doc->Selection), "0:0-0:4, 2:0-2:6");
    EXPECT_EQ(shown(), std::vector<std::string>{"2 similarly formatted fragment(s) found."});
}

TEST_F(RevealFixture, SimilarFormattingReportsWhenTheSelectionIsTheOnlySuchFragment) {
    auto doc = DocOf({"plain <2=1>bold<2=0> text.{2}"});
    doc->Select(0, 6, 0, 10);
    doc->SelectSimilarlyFormatted(true, true);
    // With no other match the selection must stay as it was, and the message changes from a count
    // to a plain statement.
    EXPECT_EQ(Str(*doc->Selection), "0:6-0:10");
    EXPECT_EQ(shown(), std::vector<std::string>{
                           "The document contains no fragments formatted similarly to the current selection."});
}

TEST(SearchStart, SetOnceUntilCleared) {
    auto doc = DocOf({"Some text{2}"});
    doc->CaretPos = doctest::At(0, 3);
    doc->SetSearchStart();
    doc->CaretPos = doctest::At(0, 7);
    doc->SetSearchStart();  // a search already under way keeps its start
    // The checks below dereference the marker, so a null one has to end the test here.
    ASSERT_NE(doc->SearchStart, nullptr);
    EXPECT_EQ(Str(*doc->SearchStart), "0:3-0:3");
    doc->ClearSearchStart();
    // Clearing keeps the marker object and makes its start undefined, which lets the next call set
    // a new start.
    EXPECT_EQ(doc->SearchStart->GetRange(0)->StartPos.ParIndex, kUndefined);
    doc->SetSearchStart();
    EXPECT_EQ(Str(*doc->SearchStart), "0:7-0:7");
}

}  // namespace revealedformattingtest
