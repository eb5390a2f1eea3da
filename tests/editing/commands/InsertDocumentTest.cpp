// Inserting a document: a style the destination lacks arrives with its base and next styles in one recorded
// change, an existing one is used as it is; the page setup comes along into an empty document only; a
// plain-text source gives lines with their special characters mapped back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditPrimitives.h"
#include "editing/EditingEngine.h"
#include "editing/UndoTestSupport.h"
#include "editing/commands/InsertDocument.h"
#include "editing/undo/Operation.h"
#include "editing/undo/StyleRecords.h"

namespace {

TStyle& AddStyle(TDoc& doc, const std::string& name, int32_t base, int32_t next) {
    TStyleList& styles = doc.GetStyles();
    auto* style = new TStyle(&styles);
    style->Name = style->DisplayName = name;
    style->Base = base;
    const int index = styles.AddStyle(style);
    style->Next = next == -2 ? index : next;
    return *style;
}

class InsertDocumentTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        InitEditingEngine();
        UndoFixture::SetUp();
        doc->SetStateFlag(sfHeadless, false);
        AddStyle(*doc, "Normal", -1, 0);
        source = std::make_unique<TDoc>(true);
        AddStyle(*source, "Normal", -1, 0);
    }
    TPar* AddTo(TDoc& target, bool& first, const std::string& notation, int16_t style = 0) {
        TParFormatRec format = DefaultParFormat;
        format.StyleIndex = style;
        return doctest::AddParagraph(target, first, notation, stMain, format);
    }
    // The source inserted at the caret as one operation; the operation.
    TOperation* InsertSource(int32_t n) {
        auto* op = new TOperation(doc.get(), 0);
        doc->BeginOperation(op);
        TMemory fragment;
        const int32_t ends = InsertDocument(*doc, *source, n, fragment);
        doc->InsertContent(fragment, doc->CaretPos, ends, stMain, ifFormatted);
        doc->EndOperation();
        doc->CommitOperation(op);
        return op;
    }
    int StyleRecords(const TOperation& op) {
        int count = 0;
        for (int i = 0; i < op.Count(); ++i) count += dynamic_cast<TFormatStyleListOperation*>(op.Record(i)) ? 1 : 0;
        return count;
    }
    std::unique_ptr<TDoc> source;
    bool sourceFirst = false;
};

TEST_F(InsertDocumentTest, AMissingStyleArrivesWithItsBaseAndNextInOneChange) {
    AddStyle(*source, "Quote Base", 0, -2);                 // 1
    AddStyle(*source, "After Quote", 0, -2);                // 2
    AddStyle(*source, "Quote", 1, 2).CharFormat[cpSize] = 28;  // 3
    AddTo(*source, sourceFirst, "quoted{2}", 3);
    Add("{2}");
    TOperation* op = InsertSource(1);
    EXPECT_EQ(1, StyleRecords(*op));
    const TStyleList& styles = doc->GetStyles();
    const int quote = styles.IndexOfName("Quote");
    ASSERT_GE(quote, 0);
    EXPECT_EQ(styles.IndexOfName("Quote Base"), styles.GetStyle(quote)->Base);
    EXPECT_EQ(styles.IndexOfName("After Quote"), styles.GetStyle(quote)->Next);
    EXPECT_GE(styles.IndexOfName("After Quote"), 0);
    EXPECT_EQ(quote, doc->GetPar(0)->Format.StyleIndex);
    EXPECT_EQ("quoted{2}", doctest::Classes(*doc->GetPar(0)));
    doc->Undo(false);
    EXPECT_LT(doc->GetStyles().IndexOfName("Quote"), 0) << "one undo takes the styles back";
}

TEST_F(InsertDocumentTest, AStyleTheDestinationHasIsUsedAsItIs) {
    AddStyle(*doc, "Quote", 0, -2).CharFormat[cpSize] = 40;
    AddStyle(*source, "Quote", 0, -2).CharFormat[cpSize] = 28;
    AddTo(*source, sourceFirst, "quoted{2}", 1);
    Add("{2}");
    TOperation* op = InsertSource(1);
    EXPECT_EQ(0, StyleRecords(*op));
    EXPECT_EQ(40, doc->GetStyles().GetStyle(1)->CharFormat[cpSize]);
    EXPECT_EQ(1, doc->GetPar(0)->Format.StyleIndex);
}

TEST_F(InsertDocumentTest, ThePageSetupComesAlongIntoAnEmptyDocumentOnly) {
    struct Case {
        const char* existing;
        int32_t width;
    };
    const Case cases[] = {{"{2}", 10000}, {"text{2}", 12240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing);
        SetUp();
        sourceFirst = false;
        AddTo(*source, sourceFirst, "one{2}");
        AddTo(*source, sourceFirst, "two{2}");
        auto* settings = static_cast<TSection*>(source->Sections[source->Sections.Count() - 1]);
        settings->PageParams.PageWidth = 10000;
        settings->CompleteSection = 1;
        Add(c.existing);
        SetDocPos(0, 0, doc->CaretPos);
        InsertSource(2);
        EXPECT_EQ(c.width, static_cast<TSection*>(doc->Sections[0])->PageParams.PageWidth);
    }
}

TEST_F(InsertDocumentTest, PlainTextGivesLinesWithTheirCharacters) {
    source->FormatId = ffPlainText;
    AddTo(*source, sourceFirst, "a{11}b{9}c{2}");
    AddTo(*source, sourceFirst, "d{13}e{2}");
    TMemory fragment;
    EXPECT_EQ(1, InsertDocument(*doc, *source, 1, fragment));
    EXPECT_EQ(std::string("a\xA0" "b\tc\r\nd\x97" "e"),
              std::string(reinterpret_cast<const char*>(fragment.Data()), fragment.Length()));
}

// A reader that stops before the end of its source leaves the last paragraph open, without a mark: all of
// its characters arrive; a paragraph with its mark loses only the mark.
TEST_F(InsertDocumentTest, AnOpenLastParagraphArrivesWhole) {
    struct Case {
        const char* name;
        std::vector<std::string> source;
        int32_t n;
        bool plain;
        std::vector<std::string> expected;  // the destination's paragraphs; plain: the fragment's text
    };
    const std::vector<Case> cases = {
        {"open after a whole one", {"one{2}", "two"}, 1, false, {"one{2}", "two{2}"}},
        {"closed after a whole one", {"one{2}", "two{2}"}, 1, false, {"one{2}", "two{2}"}},
        {"a lone open character", {"x"}, 0, false, {"x{2}"}},
        {"a lone empty paragraph", {"{2}"}, 0, false, {"{2}"}},
        {"all of it, the last open", {"one{2}", "two"}, 2, false, {"one{2}", "two{2}", "{2}"}},
        {"plain, open", {"a{2}", "bc"}, 1, true, {"a\r\nbc"}},
        {"plain, closed", {"a{2}", "bc{2}"}, 1, true, {"a\r\nbc"}},
        {"plain, all of it open", {"a{2}", "bc"}, 2, true, {"a\r\nbc\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        sourceFirst = false;
        for (const std::string& par : c.source) AddTo(*source, sourceFirst, par);
        if (c.plain) {
            source->FormatId = ffPlainText;
            TMemory fragment;
            InsertDocument(*doc, *source, c.n, fragment);
            EXPECT_EQ(c.expected[0], std::string(reinterpret_cast<const char*>(fragment.Data()), fragment.Length()));
            continue;
        }
        Add("{2}");
        SetDocPos(0, 0, doc->CaretPos);
        InsertSource(c.n);
        std::vector<std::string> texts;
        for (int32_t p = 0; p < doc->StoryParCounts[stMain]; ++p) texts.push_back(doctest::Classes(*doc->GetPar(p)));
        EXPECT_EQ(c.expected, texts);
    }
}

// A footnote of the inserted text arrives at the start of the destination's footnote story, before its own.
TEST_F(InsertDocumentTest, AFootnoteArrivesAtTheStartOfTheFootnoteStory) {
    auto* reference = new TField;
    reference->Kind = fkNoteReference;
    auto* body = new TField;
    body->Kind = fkNoteBody;
    reference->Partner = body;
    body->Partner = reference;
    source->Fields.Add(reference);
    source->Fields.Add(body);
    const std::string r = std::to_string(reference->Handle()), b = std::to_string(body->Handle());
    AddTo(*source, sourceFirst, "text[" + r + "{16}]" + r + "{2}");
    doctest::AddParagraph(*source, sourceFirst, "[" + b + "{16} new note{2}]" + b, stFootnotes, DefaultParFormat);

    TField* ownRef = NewField(fkNoteReference);
    TField* ownBody = NewField(fkNoteBody);
    ownRef->Partner = ownBody;
    ownBody->Partner = ownRef;
    Add("[" + H(ownRef) + "{16}]" + H(ownRef) + "{2}");
    Add("[" + H(ownBody) + "{16} old note{2}]" + H(ownBody), stFootnotes);
    SetDocPos(0, 0, doc->CaretPos);
    InsertSource(1);
    ASSERT_EQ(2, doc->StoryParCounts[stFootnotes]);
    const int32_t first = doc->GetStoryFirstPar(stFootnotes);
    EXPECT_EQ("{16} new note{2}", doctest::Classes(*doc->GetPar(first)));
    EXPECT_EQ("{16} old note{2}", doctest::Classes(*doc->GetPar(first + 1)));
    EXPECT_TRUE(doc->Fields.Contains(body));
    EXPECT_EQ(0, source->Fields.Count());
}

}  // namespace
