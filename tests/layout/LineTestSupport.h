// Paragraphs laid out by the line-breaking engine for the line tests: a headless document, paragraphs in the
// test notation, the widths the measuring fonts give, and the text of a line.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/LineServices.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/SharedFont.h"
#include "foundation/numbers/Units.h"
#include "layout/lines/DisplayFont.h"
#include "layout/lines/LineInternal.h"

namespace linetest {

// Document units of a length in twips (1/16 pixel at 100 %), and back.
inline int32_t Units(int32_t twips) {
    return line_internal::TwipsToDocUnits(nullptr, twips);
}
inline int32_t Twips(int32_t units) {
    return line_internal::DocUnitsToTwips(nullptr, units);
}

class LineFixture : public testing::Test {
protected:
    // The layout queries' fallbacks (the format's own spacing, the border run) whatever the flow installed.
    void SetUp() override {
        savedQueries_ = Install<TLineLayoutServices>({});
        TModelLayoutServices boxes = Answers<TModelLayoutServices>();
        boxes.boxLine = nullptr;  // a line has no box
        boxes.clearBoxSlot = nullptr;
        savedBoxes_ = Install<TModelLayoutServices>(boxes);
        doc = std::make_unique<TDoc>(true);
        doc->ViewMode = vmNormal;
    }
    void TearDown() override {
        doc.reset();
        Install<TModelLayoutServices>(savedBoxes_);
        Install<TLineLayoutServices>(savedQueries_);
    }

    // The document's first paragraph, or a new one appended to the main story, holding the notation.
    TPar* AddPar(std::string_view notation) {
        TPar* par = first_ ? doc->GetPar(0) : new TPar(doc.get());
        par->Format = DefaultParFormat;
        doctest::Append(*par, notation);
        if (!first_) doc->AppendPar(par);
        first_ = false;
        return par;
    }
    void LayOut(TPar* par, int32_t width) { par->ResetLayout(true, width); }
    TPar* LaidOut(std::string_view notation, int32_t width) {
        TPar* par = AddPar(notation);
        LayOut(par, width);
        return par;
    }

    // The measuring font of a format (sizes in half-points) and the width of 8-bit text in it, document units.
    const int32_t* Widths(TCharFormatRec format = DefaultCharFormat) {
        format[cpSize] = PixelsToDocUnits(format[cpSize], nullptr);
        if (format[cpKerning] > 0) format[cpKerning] = PixelsToDocUnits(format[cpKerning], nullptr);
        line_internal::ForgetPreparedLine();
        return doc->SelectDisplayFont(format, kMeasuringFontFlags)->Widths();
    }
    int32_t TextWidth(std::string_view text, const TCharFormatRec& format = DefaultCharFormat) {
        const int32_t* w = Widths(format);
        int32_t sum = 0;
        for (char c : text) sum += w[static_cast<uint8_t>(c)];
        return sum;
    }
    int32_t FontAscent(TCharFormatRec format = DefaultCharFormat) {
        Widths(format);
        return DisplayFontMetrics().Ascent;
    }
    int32_t FontDescent(TCharFormatRec format = DefaultCharFormat) {
        Widths(format);
        return DisplayFontMetrics().Descent;
    }

    std::unique_ptr<TDoc> doc;

private:
    bool first_ = true;
    TLineLayoutServices savedQueries_;
    TModelLayoutServices savedBoxes_;
};

// The characters of a line as class bytes ("{n}" for codes below 32).
inline std::string LineText(const TLine& line) {
    std::string out;
    for (int32_t k = 0; k < line.CharCount; ++k) {
        const uint8_t c = line.Par->GetCharClass(line.FirstChar + k);
        out += c >= 32 ? std::string(1, static_cast<char>(c)) : "{" + std::to_string(c) + "}";
    }
    return out;
}

inline std::string LinesOf(const TPar& par) {
    std::string out;
    for (int i = 0; i < par.GetLineCount(); ++i) out += (i ? "|" : "") + LineText(*par.GetLine(i));
    return out;
}

}  // namespace linetest
