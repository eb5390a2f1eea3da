// Page numbering across sections, envelopes (their own section, the line ends of the blocks, the styles, the
// pages counted), symbols in their font and the paragraphs that manual hyphenation passes over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/sections/Section.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditingEngine.h"
#include "editing/FormatTestSupport.h"
#include "editing/commands/CommandsTestSupport.h"
#include "editing/commands/DocumentCommands.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"

namespace {

class DocumentCommandsTest : public formattest::FormatFixture {
protected:
    void SetUp() override {
        InitEditingEngine();
        FormatFixture::SetUp();
        doc->GetStyles();  // made on first use: there before the state is compared
    }
    TSection* Section(int i) const { return static_cast<TSection*>(doc->Sections[i]); }
    // Paragraphs "p0".."pN-1", each ending a section of its own but the last.
    void BuildSections(int count) {
        for (int i = 0; i + 1 < count; ++i) {
            auto* section = new TSection(doc.get());
            section->SetDefaults();
            doc->Sections.Insert(doc->Sections.Count() - 1, section);
            Add("p" + std::to_string(i) + "{sect:" + std::to_string(section->Handle()) + "}");
        }
        Add("p" + std::to_string(count - 1) + "{2}");
        doc->SetStateFlag(sfSectionIndexStale, true);
        doc->RebuildSectionIndex();
    }
    bool Envelope(const char* address, const char* returnAddress, uint8_t takeOnly) {
        const char* a = address;
        const char* r = returnAddress;
        void* const items[] = {&a, &r, &takeOnly};
        return Run(eoEnvelope, items);
    }
    std::string Plain(int32_t par) {
        std::string out;
        const TPar* p = doc->GetPar(par);
        for (int32_t i = 0; i + 1 < p->GetCharCount(); ++i) out += static_cast<char>(p->GetCharClass(i));
        return out;
    }
    int32_t StyleIdOf(int32_t par) {
        const TStyle* style = doc->GetStyles().StyleAt(doc->GetPar(par)->Format.StyleIndex);
        return style ? style->BuiltInId : -1;
    }
};

TEST_F(DocumentCommandsTest, PageNumberingWritesOneBlockIntoEachSectionOfTheRange) {
    BuildSections(4);
    for (int i = 0; i < 4; ++i) Section(i)->PageNumbering.Start = 10 + i;  // each its own, for undo to restore
    Select(1, 1, 3, 1);
    TPageNumberingRec block{};
    block.Format = 3;
    block.Start = 7;
    void* const items[] = {&block};
    EXPECT_TRUE(Run(eoPageNumbers, items));
    EXPECT_EQ(10, Section(0)->PageNumbering.Start);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(7, Section(i)->PageNumbering.Start);
        EXPECT_EQ(3, Section(i)->PageNumbering.Format);
    }
}

TEST_F(DocumentCommandsTest, AnEnvelopeInAnEmptyDocumentTakesItsOnlySection) {
    Add("{2}");
    Caret(0, 0);
    EXPECT_TRUE(Envelope("Ann Smith\r\nMain Street 1\r\n", "Velmoran Ltd\r\nHigh Street\r\n\r\n\r\n", 1));
    ASSERT_EQ(1, doc->Sections.Count());
    EXPECT_EQ(13680, Section(0)->PageParams.PageWidth);
    EXPECT_EQ(5940, Section(0)->PageParams.PageHeight);
    EXPECT_EQ(0, Section(0)->PageParams.LeftMargin);
    const std::vector<std::string> expected{"Velmoran Ltd", "High Street", "Ann Smith", "Main Street 1"};
    ASSERT_EQ(4, doc->StoryParCounts[stMain]) << "one line end after the return address, none after the address";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(expected[i], Plain(i));
    EXPECT_EQ(bsEnvelopeReturn, StyleIdOf(0));
    EXPECT_EQ(bsEnvelopeReturn, StyleIdOf(1));
    EXPECT_EQ(bsEnvelopeAddress, StyleIdOf(2));
    EXPECT_EQ(bsEnvelopeAddress, StyleIdOf(3));
    EXPECT_EQ(410, doc->GetPar(0)->Format.LeftIndent) << "3 % of the width, rounded";
    EXPECT_GT(doc->GetPar(2)->Format.SpaceBefore, 0);
}

TEST_F(DocumentCommandsTest, AnEnvelopeAfterTextGetsASectionOfItsOwn) {
    Add("Dear Sir,{2}");
    Caret(0, 9);
    EXPECT_TRUE(Envelope("Ann Smith", "", 0));
    ASSERT_EQ(2, doc->Sections.Count());
    EXPECT_EQ(12240, Section(0)->PageParams.PageWidth) << "the letter keeps its page";
    EXPECT_EQ(13680, Section(1)->PageParams.PageWidth);
    EXPECT_EQ("Ann Smith", Plain(doc->StoryParCounts[stMain] - 1));
    for (TField* anchor : Section(1)->HeadersFooters) EXPECT_NE(nullptr, anchor) << "empty headers and footers";
    doc->PaginateToEnd();
    EXPECT_EQ(1, CountEnvelopePages(*doc));
}

TEST_F(DocumentCommandsTest, ASymbolIsTypedInItsFont) {
    Add("ab{2}");
    Caret(0, 1);
    int32_t ch = 0x416;
    const char* font = "Courier New";
    uint8_t keyboard = 0;
    void* const items[] = {&ch, &font, &keyboard};
    EXPECT_TRUE(Run(eoInsertSymbol, items));
    ASSERT_EQ(4, doc->GetPar(0)->GetCharCount());
    EXPECT_EQ("Courier New", FontManager().GetFontEntryName(ValueAt(0, 2, cpFont)));
    EXPECT_NE("Courier New", FontManager().GetFontEntryName(ValueAt(0, 3, cpFont))) << "the text after keeps its font";
}

TEST_F(DocumentCommandsTest, HyphenatingReportsTheParagraphsPassedOver) {
    TParFormatRec noHyphenation = DefaultParFormat;
    noHyphenation.NoHyphenation = 1;
    struct Case {
        int32_t lastPar;
        std::string message;
    };
    const Case cases[] = {
        {0, "Hyphenation is complete."},
        {2, "Hyphenation is complete.\r\rVelmoran skipped over 1 paragraph(s) which had the \"Do not hyphenate\" "
            "attribute set. If you now want to hyphenate these paragraphs either automatically or manually, you "
            "must first toggle the \"Do not hyphenate\" attribute off for these paragraphs (\"Format | "
            "Paragraph...\" dialog, \"Line and Page Breaks\" tab)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastPar);
        SetUp();
        Add("one{2}");
        Add("two{2}", stMain, noHyphenation);
        Add("three{2}");
        Select(0, 0, c.lastPar, 2);
        THyphenationOptions options = doc->Hyphenation;
        options.Zone = 180;
        cmdtest::TMessageLog messages;
        EXPECT_TRUE(Hyphenate(*doc, options));
        EXPECT_EQ(std::vector<std::string>{c.message}, messages.Texts());
        EXPECT_EQ(180, doc->Hyphenation.Zone) << "the options are recorded";
    }
}

// Manual hyphenation offers each line's breakable word with its points; the soft hyphens the word had go and one
// is typed where the user chose. Skipping leaves the word, a choice past its end is ignored, and cancelling stops
// without the closing message.
struct THyphenationAnswers {
    int32_t choice = 0;
    std::vector<std::string> asked;  // word, then its points
};
THyphenationAnswers* gHyphenation = nullptr;

TEST_F(DocumentCommandsTest, ManualHyphenationTypesOneSoftHyphenWhereTheUserChose) {
    struct Case {
        const char* text;
        int32_t choice;
        const char* after;  // the paragraph's characters afterwards
        bool completed;
    };
    const Case cases[] = {
        {"alphabetical{2}", 5, "alpha{15}betical", true},
        {"alph{15}abetical{2}", 6, "alphab{15}etical", true},  // the old soft hyphen goes
        {"alphabetical{2}", -1, "alphabetical", true},         // skipped
        {"alphabetical{2}", 40, "alphabetical", true},         // past the word's end: ignored
        {"alphabetical{2}", -2, "alphabetical", false},        // cancelled
    };
    THyphenateServices services;
    services.breakableWord = [](TDoc& d, int32_t par, int32_t, THyphenationOffer& offer) {
        offer.wordStart = 0;
        offer.wordLength = d.GetPar(par)->GetCharCount() - 1;
        offer.points = {5, 7};
        return true;
    };
    services.ask = [](const std::string& word, const THyphenationOffer& offer) {
        gHyphenation->asked.push_back(word);
        std::string points;
        for (int32_t p : offer.points) points += (points.empty() ? "" : " ") + std::to_string(p);
        gHyphenation->asked.push_back(points);
        return gHyphenation->choice;
    };
    TSeamScope<THyphenateServices> hyphenator(services);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.choice));
        SetUp();
        Add(c.text);
        doc->PaginateToEnd();
        Caret(0, 0);
        THyphenationAnswers answers;
        answers.choice = c.choice;
        gHyphenation = &answers;
        cmdtest::TMessageLog messages;
        EXPECT_EQ(c.completed, Hyphenate(*doc, doc->Hyphenation));
        gHyphenation = nullptr;
        std::string classes = doctest::Classes(*doc->GetPar(0));
        classes.erase(classes.size() - 3);  // the paragraph end
        EXPECT_EQ(c.after, classes);
        ASSERT_EQ(2u, answers.asked.size()) << "one line, one word offered";
        EXPECT_EQ("5 7", answers.asked[1]);
        EXPECT_EQ(c.completed ? std::vector<std::string>{"Hyphenation is complete."} : std::vector<std::string>{},
                  messages.Texts());
    }
}


// While the dialog asks, the word is selected, so that the user sees which word the question is about, and
// checking while typing rests.
TDoc* gAskedDoc = nullptr;
TDocRangeRec gSelectedWhenAsked{};
bool gCheckingWhenAsked = true;

TEST_F(DocumentCommandsTest, TheWordAskedAboutIsSelected) {
    THyphenateServices services;
    services.breakableWord = [](TDoc&, int32_t, int32_t, THyphenationOffer& offer) {
        offer.wordStart = 4;
        offer.wordLength = 8;
        offer.points = {3};
        return true;
    };
    services.ask = [](const std::string&, const THyphenationOffer&) {
        gSelectedWhenAsked = *gAskedDoc->Selection->GetRange(0);
        gCheckingWhenAsked = (Options().spellViewFlags & svCheckWhileTyping) != 0;
        return -1;
    };
    TSeamScope<THyphenateServices> hyphenator(services);
    Add("the alphabet{2}");
    doc->PaginateToEnd();
    Caret(0, 0);
    gAskedDoc = doc.get();
    TOptionsScope options;
    Options().spellViewFlags = svCheckWhileTyping | svShowMarks;
    cmdtest::TMessageLog messages;
    EXPECT_TRUE(Hyphenate(*doc, doc->Hyphenation));
    gAskedDoc = nullptr;
    EXPECT_FALSE(gCheckingWhenAsked) << "no checking while typing during the command";
    EXPECT_EQ(svCheckWhileTyping | svShowMarks, Options().spellViewFlags) << "and the option back after it";
    TDocRangeRec word{};
    SetDocRange(0, 4, 0, 12, word);
    EXPECT_EQ(word.StartPos.ParIndex, gSelectedWhenAsked.StartPos.ParIndex);
    EXPECT_EQ(word.StartPos.CharIndex, gSelectedWhenAsked.StartPos.CharIndex);
    EXPECT_EQ(word.EndPos.CharIndex, gSelectedWhenAsked.EndPos.CharIndex);
}

}  // namespace
