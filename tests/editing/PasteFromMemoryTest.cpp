// The paste at the engine's level, its sources read by the notation's stand-in reader: the text after the pasted
// text keeps its format, an empty cell of a paste into each range takes the source where it is, a caret left
// past a paragraph's mark pastes before the mark; each paste is one step that undo and redo pass exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PasteNotationSupport.h"
#include "UndoTestSupport.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditingEngine.h"
#include "editing/OperationArgs.h"
#include "editing/paste/Paste.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/Seam.h"

using undotest::Snapshot;

namespace {

class PasteFromMemoryTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        InitEditingEngine();
        UndoFixture::SetUp();
        doc->SetStateFlag(sfHeadless, false);
        TStyleList& styles = doc->GetStyles();  // made on first use: the snapshots compare it from the start
        auto* normal = new TStyle(&styles);
        normal->Name = normal->DisplayName = "Normal";
        normal->Base = -1;
        normal->Next = styles.AddStyle(normal);
    }
    // Pastes the source as one step; undo and redo must give back both states exactly.
    void Paste(const std::string& source, uint8_t options = 0) {
        TPasteServices services = Answers<TPasteServices>();
        services.openMemory = pastetest::ReadNotation;
        TSeamScope<TPasteServices> memory(services);
        TMemory content;
        content.AppendString("Quote\n" + source);
        TPasteData data;
        data.SourceKind = psMemory;
        data.Content = &content;
        data.Options = options;
        const std::string before = Snapshot(*doc);
        const int32_t steps = doc->UndoHistory().Count();
        void* const items[] = {&data};
        doc->ExecuteOperation(eoPaste, MakeOperationArgs(items));
        ASSERT_EQ(steps + 1, doc->UndoHistory().Count());
        const std::string after = Snapshot(*doc);
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc)) << "undo";
        doc->Redo();
        EXPECT_EQ(after, Snapshot(*doc)) << "redo";
    }
    void Caret(int32_t par, int32_t chr) {
        doc->Selection->Clear();
        SetDocPos(par, chr, doc->CaretPos);
        doc->SelectionChanged();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (int32_t p = 0; p < doc->StoryParCounts[stMain]; ++p) texts.push_back(doctest::Classes(*doc->GetPar(p)));
        return texts;
    }
    int32_t ValueOfChar(int32_t par, int32_t chr, int prop) {
        TCharFormatRec format;
        doc->GetPar(par)->GetFormatOfChar(chr, format);
        return format[prop];
    }
};

TEST_F(PasteFromMemoryTest, TheTextAfterThePasteKeepsItsFormat) {
    struct Case {
        const char* name;
        std::string target;
        int32_t at;
        std::string source;
        std::vector<std::string> expected;
        int32_t par, chr;  // the first character after the pasted text
    };
    const std::vector<Case> cases = {
        {"bold words into plain text", "one two{2}", 4, "<2=1>big", {"one bigtwo{2}"}, 0, 7},
        {"two paragraphs, the last open", "one two{2}", 4, "<2=1>big{2}\n<3=1><2=1>it", {"one big{2}", "ittwo{2}"}, 1, 2},
        {"before a bold word", "one <2=1>two{2}", 4, "<3=1>it", {"one ittwo{2}"}, 0, 6},
        {"at the paragraph's end", "one{2}", 3, "<2=1>big", {"onebig{2}"}, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add(c.target);
        TCharFormatRec following;
        doc->GetPar(0)->GetFormatOfChar(c.at, following);
        Caret(0, c.at);
        Paste(c.source);
        EXPECT_EQ(c.expected, Texts());
        for (int prop : {cpBold, cpItalic})
            EXPECT_EQ(following[prop], ValueOfChar(c.par, c.chr, prop)) << doctest::Dump(*doc->GetPar(c.par));
    }
}

// A row's cells and a paragraph after the table selected: the source goes into each cell, the empty one
// included, and over the paragraph; nothing goes where the caret was left.
TEST_F(PasteFromMemoryTest, AnEmptyCellOfEachRangeTakesTheSource) {
    AddRow({"a", ""}, {2000, 4000});
    Add("after{2}");
    Add("end{2}");
    doc->Selection->SetSingleRange(0, 0, 1, 1);
    TDocRangeRec after{};
    SetDocRange(3, 0, 3, 2, after);
    doc->Selection->Add(after);
    SetDocPos(4, 3, doc->CaretPos);
    doc->SelectionChanged();
    Paste("X");
    EXPECT_EQ(std::vector<std::string>({"X{4}", "X{4}", "{5}", "Xter{2}", "end{2}"}), Texts());
}

// The end of a selection taken as the caret may stand past the paragraph's mark; the paste goes before it.
TEST_F(PasteFromMemoryTest, ACaretPastTheMarkPastesBeforeIt) {
    struct Case {
        const char* name;
        std::string source;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"words", "big", {"one{2}", "twobig{2}"}},
        {"paragraphs", "big{2}\nend{2}\n", {"one{2}", "twobig{2}", "end{2}", "{2}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add("one{2}");
        Add("two{2}");
        doc->Selection->SetSingleRange(1, 0, 1, 4);
        SetDocPos(1, 4, doc->CaretPos);
        doc->SelectionChanged();
        Paste(c.source, poAtCaret);
        EXPECT_EQ(c.expected, Texts());
    }
}

}  // namespace
