// Boxes and flows for the layout tests: a line builder with fixed metrics (so heights and positions are exact),
// documents of paragraphs in the test notation, and pages built the way pagination builds them.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "LayoutInvariantSupport.h"
#include "StoryPages.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "foundation/Constants.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/lines/LineEngine.h"

namespace layouttest {

// The fixed builder: a line ends after kCharsPerLine characters or after a break character; every line is
// kLineHeight twips (a paragraph's exact line spacing when it has one) plus the space before on its first
// line and the space after on its last.
constexpr int32_t kCharsPerLine = 10;
constexpr int32_t kLineHeight = 240;

inline bool EndsLine(uint8_t cls) {
    return cls == scSectionBreak || cls == scColumnBreak || cls == scLineBreak || cls == scPageBreak ||
           cls == kClassCellEnd || cls == kClassRowEnd;
}

// A note reference's end mark makes the line the reference's (footnote or endnote).
inline void NoteEndOnLine(TLine& line, const uint8_t* record) {
    TField* field = ObjectOf<TField>(static_cast<THandle>(RecordValue(record)));
    if (!field || field->Kind != fkNoteReference) return;
    if (field->Partner && field->Partner->Endnote)
        line.EndnoteRef = field;
    else
        line.FootnoteRef = field;
}

inline void FixedBuild(TLine& line, TStreamCursor& cursor, TBandContext*) {
    const TPar& par = *line.Par;
    int32_t chars = 0, off = 0;
    line.FootnoteRef = line.EndnoteRef = nullptr;
    // A break directly before the paragraph mark keeps the mark on its line, as the real builder does.
    auto endsHere = [&](uint8_t cls) {
        return EndsLine(cls) && line.FirstChar + chars != par.GetCharCount() - 1;
    };
    while (off < cursor.remaining && chars < kCharsPerLine) {
        const uint8_t* p = cursor.p + off;
        if (p[0] != 0) {
            const uint8_t cls = par.GetCharClass(line.FirstChar + chars);
            ++chars;
            ++off;
            if (endsHere(cls)) break;
            continue;
        }
        const uint8_t kind = p[1];
        if (kind == ckFieldEnd) NoteEndOnLine(line, p);
        off += kRecordSize;
        if (IsCharacterKind(kind)) {
            const uint8_t cls = par.GetCharClass(line.FirstChar + chars);
            ++chars;
            if (endsHere(cls)) break;
        }
    }
    // Zero-width records right after the last character stay with this line.
    while (off + kRecordSize <= cursor.remaining && cursor.p[off] == 0 && IsZeroWidthKind(cursor.p[off + 1])) {
        if (cursor.p[off + 1] == ckFieldEnd) NoteEndOnLine(line, cursor.p + off);
        off += kRecordSize;
    }
    line.CharCount = chars;
    line.StreamLength = off;
    const int32_t last = line.FirstChar + chars - 1;
    line.Flags &= ~static_cast<uint32_t>(lfBreakBeforeMark);
    if (chars >= 2 && last == par.GetCharCount() - 1 && par.GetCharClass(last - 1) == scPageBreak)
        line.Flags |= lfBreakBeforeMark;
    cursor.p += off;
    cursor.remaining -= off;
}

inline void FixedHeight(TLine& line) {
    const TPar& par = *line.Par;
    line.Height = par.Format.LineSpacing > 0 ? par.Format.LineSpacing : kLineHeight;
    if (line.Index == 0) line.Height += EffectiveSpaceBefore(par);
    if (line.Index == par.GetLineCount() - 1) line.Height += EffectiveSpaceAfter(par);
}

// Installs the fixed builder for a scope.
class TFixedBuilderScope {
public:
    TFixedBuilderScope() {
        TLineBuilderServices builder;
        builder.build = FixedBuild;
        builder.calcHeight = FixedHeight;
        old_ = Install<TLineBuilderServices>(builder);
    }
    ~TFixedBuilderScope() { Install<TLineBuilderServices>(old_); }
    TFixedBuilderScope(const TFixedBuilderScope&) = delete;
    TFixedBuilderScope& operator=(const TFixedBuilderScope&) = delete;

private:
    TLineBuilderServices old_;
};

// The text of n lines: n * kCharsPerLine characters before the paragraph mark (the mark ends the last line).
inline std::string LinesOfText(int n) {
    return std::string(static_cast<size_t>(n * kCharsPerLine - 1), 'x');
}


// A headless document whose main story holds the paragraphs, laid out by the fixed builder.
class FlowFixture : public testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<TDoc>(true);
        doc->ViewMode = vmPageLayout;
        first_ = true;
    }
    void TearDown() override {
        // Pages go before the paragraphs whose lines they list.
        for (int i = 0; i < doc->View().Pages.Count(); ++i) ReleaseBox(static_cast<TBox*>(doc->View().Pages[i]));
        doc->View().Pages.Clear();
    }

    TPar* AddPar(std::string_view notation, TStory story = stMain) {
        TPar* par = first_ && story == stMain ? doc->GetPar(0) : new TPar(doc.get());
        par->Format = DefaultParFormat;
        doctest::Append(*par, notation);
        if (!(first_ && story == stMain)) doc->AppendPar(par, story);
        if (story == stMain) first_ = false;
        return par;
    }
    // n lines of text ending with a paragraph mark.
    TPar* AddLines(int n) { return AddPar(LinesOfText(n) + "{2}"); }

    // The whole main story from paragraph `from` laid out into the story box; every stated invariant holds
    // afterwards (once the caller's own checkpoints, if it pushed any around the flow, are gone).
    uint8_t Flow(TBox& box, int32_t from = 0) {
        TDocRangeRec range{};
        const int32_t last = doc->GetStoryLastPar(stMain);
        SetDocRange(from, 0, last, doc->GetPar(last)->GetCharCount(), range);
        lastRange = range;
        const uint8_t result = box.LayoutRange(range);
        lastRange = range;
        if (box.RootPage()->CheckpointCount() == 0) {
            EXPECT_EQ(BrokenLayoutInvariants(*doc), "");
        }
        return result;
    }
    // The number of the paragraph's lines placed in boxes of the page.
    int PlacedLines(const TPar& par, const TPage& page) const {
        int n = 0;
        for (int i = 0; i < par.GetLineCount(); ++i)
            if (par.GetLine(i)->Box && par.GetLine(i)->Box->Page == &page) ++n;
        return n;
    }

    TFixedBuilderScope builder;
    std::unique_ptr<TDoc> doc;
    TDocRangeRec lastRange{};

private:
    bool first_ = true;
};

}  // namespace layouttest
