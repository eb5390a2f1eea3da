// The steps after a successful read: complete paragraphs counted, the last paragraph finished or joined, extra
// stories appended, marked fields removed.
#include <gtest/gtest.h>

#include <string>

#include "FormatsTestSupport.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "formats/DocFormat.h"
#include "formats/ImportHelpers.h"

using namespace formatstest;

namespace {

// Set by StoriesReader to 1 when the SHAPE instruction produced a field. Without it, a final count
// of zero fields could also mean that none was ever made.
int gShape = 0;

// "a¶" then "b" without a mark.
bool UnfinishedReader(TDocOpenContext& ctx) {
    ctx.CurPar->AppendText("a");
    ctx.CurPar->AppendParEnd();
    // The second paragraph is appended to the document and then made current, so the steps after
    // the read find it as the last one, here still without its mark.
    TPar* next = new TPar(ctx.Doc);
    next->AppendText("b");
    ctx.Doc->AppendPar(next);
    ctx.CurPar = next;
    return true;
}

// "a¶" and an empty paragraph holding only a bold record.
bool TrailingEmptyReader(TDocOpenContext& ctx) {
    ctx.CurPar->AppendText("a");
    ctx.CurPar->AppendParEnd();
    TPar* next = new TPar(ctx.Doc);
    // The paragraph holds a property record but no characters, so it tests that a format alone
    // does not keep a last paragraph alive.
    next->AppendCharProp(cpBold, 1);
    ctx.Doc->AppendPar(next);
    ctx.CurPar = next;
    return true;
}

// A main paragraph with a SHAPE field, and a footnote story of two paragraphs.
bool StoriesReader(TDocOpenContext& ctx) {
    ctx.CurPar->AppendText("a");
    TField* shape = NormalizeFieldInstruction(ctx, L"SHAPE \\* MERGEFORMAT", 255, false);
    gShape = shape ? 1 : 0;
    // Open objects are closed before the paragraph mark is added, so the field ends inside the
    // main paragraph and not in the footnotes.
    CloseOpenObjects(ctx);
    ctx.CurPar->AppendParEnd();
    // Slot 0 of the extra stories comes out as stFootnotes. The reader only fills the list; the
    // open appends its paragraphs after the main story.
    ctx.ExtraStories[0] = new TList;
    for (const char* text : {"note one", "note two"}) {
        TPar* par = new TPar(ctx.Doc);
        par->AppendText(text);
        par->AppendParEnd();
        ctx.ExtraStories[0]->Add(par);
    }
    return true;
}

// The readers above ignore these five bytes and build their paragraphs by hand. The array is
// static so that the pointer stays valid after the function returns.
TDocOpeningOptions MemoryOptions() {
    static const char kText[] = "input";
    TDocOpeningOptions options;
    options.Source = 1;
    options.Memory = reinterpret_cast<const uint8_t*>(kText);
    options.MemoryLength = 5;
    options.FormatId = ffPlainText;
    return options;
}

}  // namespace

TEST(OpenFinish, AnUnfinishedLastParagraphCountsOnlyWhenTerminated) {
    TReaderScope plain(ffPlainText, UnfinishedReader);
    {
        TDoc doc(true);
        TDocOpeningOptions options = MemoryOptions();
        ASSERT_TRUE(doc.Open(options));
        EXPECT_EQ(options.ParCount, 1);
        EXPECT_EQ(doc.GetParCount(), 2);
    }
    {
        TDoc doc(true);
        // With flag 67 the open finishes the last paragraph itself: "b" gets a mark (character
        // class 2), and the count of complete paragraphs rises from 1 to 2.
        doc.SetStateFlag(67, true);
        TDocOpeningOptions options = MemoryOptions();
        ASSERT_TRUE(doc.Open(options));
        EXPECT_EQ(options.ParCount, 2);
        TPar* last = doc.GetPar(doc.GetParCount() - 1);
        EXPECT_EQ(last->GetCharClass(last->GetCharCount() - 1), 2);
    }
}

TEST(OpenFinish, AnEmptyLastParagraphJoinsThePreviousOne) {
    TReaderScope plain(ffPlainText, TrailingEmptyReader);
    TDoc doc(true);
    TDocOpeningOptions options = MemoryOptions();
    ASSERT_TRUE(doc.Open(options));
    EXPECT_EQ(doc.GetParCount(), 1);
    EXPECT_EQ(options.ParCount, 1);
    EXPECT_EQ(doc.StoryParCounts[stMain], 1);
}

TEST(OpenFinish, ExtraStoriesFollowTheMainStoryAndMarkedFieldsGo) {
    TReaderScope plain(ffPlainText, StoriesReader);
    TDoc doc(true);
    TDocOpeningOptions options = MemoryOptions();
    ASSERT_TRUE(doc.Open(options));
    EXPECT_EQ(gShape, 1);
    EXPECT_EQ(doc.StoryParCounts[stMain], 1);
    EXPECT_EQ(doc.StoryParCounts[stFootnotes], 2);
    EXPECT_EQ(doc.GetParCount(), 3);
    // ParCount covers the main story alone, while GetParCount takes in the two notes as well: 1 +
    // 2 = 3.
    EXPECT_EQ(options.ParCount, 1);
    int fields = 0;
    // Slots in the field list can be null, so the loop counts the entries that still hold a field
    // and does not rely on Count().
    for (int i = 0; i < doc.Fields.Count(); ++i)
        if (doc.Fields[i]) ++fields;
    EXPECT_EQ(fields, 0);
    EXPECT_EQ(doc.GetPar(0)->GetCharCount(), 2);  // "a" and its mark; the field's marks are gone
}
