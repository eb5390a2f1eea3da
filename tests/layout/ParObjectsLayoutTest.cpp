// Objects in a paragraph's content as its layout meets them: the drop-cap line, and note numbers that take the
// layout of the notes' bodies away.
#include <gtest/gtest.h>

#include <memory>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/fields/Field.h"
#include "document/FieldsFixture.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"

using doctest::Append;

TEST_F(FieldsFixture, DropCapFieldAndItsLine) {
    auto doc = std::make_unique<TDoc>(true);
    TField* dropCap = Make(fkDropCap);
    TPar* par = doc->GetPar(0);
    Append(*par, "<2=1>" + S(dropCap) + "W" + E(dropCap) + "<2=0>hen in the course{2}");
    EXPECT_EQ(doc->GetDropCapField(0), dropCap);
    EXPECT_TRUE(par->Flags & pfStartsWithDropCap);
    // The first layout builds the drop-cap line alone, unwrapped.
    static bool noWrapSeen;
    static TDoc* building;
    noWrapSeen = false;
    building = doc.get();
    TLineBuilderServices b;
    b.build = [](TLine& line, TStreamCursor& cursor, TBandContext*) {
        noWrapSeen = building->GetStateFlag(sfNoWrap);
        line.CharCount = CountStreamChars(cursor.p, cursor.remaining);
        line.StreamLength = cursor.remaining;
        cursor.p += cursor.remaining;
        cursor.remaining = 0;
    };
    const TLineBuilderServices old = Install<TLineBuilderServices>(b);
    par->BuildLines(0, 9000, nullptr);
    Install<TLineBuilderServices>(old);
    ASSERT_EQ(par->GetLineCount(), 1);
    const TLine* line = par->GetLine(0);
    EXPECT_TRUE(line->Flags & lfDropCap);
    EXPECT_EQ(line->CharCount, 1);
    EXPECT_EQ(line->StreamOffset + line->StreamLength, par->CharToStreamOffset(1));
    EXPECT_TRUE(noWrapSeen);
    EXPECT_FALSE(doc->GetStateFlag(sfNoWrap));
    // The rest follows from line 1.
    par->BuildLines(1, 9000, nullptr);
    ASSERT_EQ(par->GetLineCount(), 2);
    EXPECT_EQ(par->GetLine(1)->FirstChar, 1);
    // A drop-cap field that does not stand at the start is none.
    TPar* second = new TPar(doc.get());
    doc->AppendPar(second);
    Append(*second, "x" + S(dropCap) + "W" + E(dropCap) + "{2}");
    EXPECT_EQ(doc->GetDropCapField(1), nullptr);
}

TEST_F(FieldsFixture, NotesAreNumberedInOrder) {
    auto doc = std::make_unique<TDoc>(true);
    TField* first = Make(fkNoteReference);
    TField* custom = Make(fkNoteReference);
    TField* endnote = Make(fkNoteReference);
    TField* firstMark = Make(fkNoteBody);
    TField* endMark = Make(fkNoteBody);
    first->Flags = endnote->Flags = 1;  // numbered automatically; `custom` has its own mark
    first->Partner = firstMark;
    firstMark->Partner = first;
    endnote->Partner = endMark;
    endMark->Partner = endnote;
    endMark->Endnote = 1;
    TPar* text = doc->GetPar(0);
    Append(*text, "a" + S(first) + "{16}" + E(first) + "b" + S(custom) + "*" + E(custom) + S(endnote) + "{16}" +
                      E(endnote) + "{2}");
    TPar* body = new TPar(doc.get());
    doc->AppendPar(body, stFootnotes);
    Append(*body, S(firstMark) + "{16}" + E(firstMark) + " note{2}");
    body->ResetLayout(true, 5000);
    int32_t footnotes = 3, endnotes = 1;
    EXPECT_TRUE(text->RenumberNotes(0, footnotes, endnotes));
    EXPECT_EQ(footnotes, 4);
    EXPECT_EQ(endnotes, 2);
    EXPECT_EQ(first->NoteNumber, 3);
    EXPECT_EQ(first->NoteNumberText, "3");
    EXPECT_EQ(endnote->NoteNumberText, "i");  // endnotes count in lower-case Roman by default
    EXPECT_EQ(custom->NoteNumberText, "");
    EXPECT_EQ(body->GetLineCount(), 0);  // the body lost its layout
    footnotes = 3;
    endnotes = 1;
    EXPECT_FALSE(text->RenumberNotes(0, footnotes, endnotes));  // nothing changed
}
