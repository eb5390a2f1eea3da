// The sample goes into the scratch document's paragraph through the sample machinery the Format Palette uses, so
// underline styles, effects, scale, spacing and colours show as the line painter draws them in a document.
#include "dialogs/format/FontPreview.h"

#include <windows.h>

#include <string>
#include <utility>

#include "dialogs/format/FontFormatState.h"
#include "dialogs/format/PaletteSample.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/DocPos.h"
#include "document/colors/ColorScheme.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "document/words/Words.h"
#include "editing/EditOperationArgs.h"
#include "foundation/Seam.h"
#include "foundation/numbers/Units.h"
#include "foundation/strings/CodePages.h"

namespace {

std::string gSampleText;

// The widest page there is, without margins: no sample wraps.
constexpr int32_t kScratchPageWidth = 31680;
const char kPadBefore[] = "_______\xC2\xA0\xC2\xA0\xC2\xA0";  // the spaces are no-break spaces too
const char kPadAfter[] = "\xC2\xA0\xC2\xA0\xC2\xA0_______";

std::string SelectedText(TDoc& doc) {
    if (!doc.HasSelection() || !doc.Selection || doc.Selection->GetCount() == 0) return {};
    std::wstring text;
    doc.GetRangeTextInParW(OrderedDocRange(*doc.Selection->GetRange(0)), tfPlain, text);
    return WideToUtf8(text);
}

std::string TrimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Every space of the whole string becomes a no-break space, so that the layout neither breaks nor squeezes it.
std::string NoBreakSpaces(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ')
            out += "\xC2\xA0";
        else
            out += c;
    }
    return out;
}

void FillArea(HDC dc, const RECT& rect, COLORREF colour, bool frame) {
    HBRUSH brush = CreateSolidBrush(colour);
    if (frame)
        FrameRect(dc, &rect, brush);
    else
        FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

}  // namespace

TFontPreviewSampleScope::TFontPreviewSampleScope(std::string text) : previous_(std::exchange(gSampleText, std::move(text))) {}

TFontPreviewSampleScope::~TFontPreviewSampleScope() {
    gSampleText = std::move(previous_);
}

const std::string& FontPreviewSampleText() {
    return gSampleText;
}

std::string FontPreviewSample(const std::wstring& fontName) {
    std::string sample = gSampleText;
    if (sample.empty()) {
        if (TDoc* doc = ShellActiveDoc()) sample = SelectedText(*doc);
    }
    sample = TrimSpaces(sample);
    if (sample.empty()) sample = WideToUtf8(fontName);
    if (sample.empty()) sample = "Preview";
    return sample;
}

TFontPreview::TFontPreview() : doc_(std::make_unique<TDoc>(true)) {
    TDoc& doc = *doc_;
    doc.SetUpNewDocument();
    doc.SetZoom(100);
    const TSection* section = doc.GetSectionOfPar(0);
    TPageParamsRec params = section ? section->PageParams : TPageParamsRec{};
    params.PageWidth = kScratchPageWidth;
    params.LeftMargin = params.RightMargin = params.TopMargin = params.BottomMargin = 0;
    TDocRangeRec main{};
    doc.GetMainTextRange(main);
    RunOperation(doc, TPageParamsArgs{.params = &params, .range = &main});
}

TFontPreview::~TFontPreview() = default;

void TFontPreview::Paint(HDC__* dc, const TRect& area, const TCharFormatRec& rec, const std::string& sample) {
    TDoc& doc = *doc_;
    const TColorScheme& scheme = CurrentInterfaceScheme();
    const RECT whole{area.left, area.top, area.right, area.bottom};
    FillArea(dc, whole, scheme.GetColor(sePageBackground), false);
    TCharFormatRec shown = rec;
    if (shown[cpHighlight] == kAnyHighlight) shown[cpHighlight] = kAutoColorValue;  // "(Any)" is no colour
    TParFormatRec centred = DefaultParFormat;
    centred.Alignment = 1;
    LineLeft = LineTop = LineHeight = 0;
    if (TLine* line = LayOutSampleRuns(doc, {{kPadBefore}, {NoBreakSpaces(sample), &shown}, {kPadAfter}}, centred)) {
        const int32_t width = area.right - area.left, height = area.bottom - area.top;
        LineHeight = line->GetPixelHeight();
        // The underline must stay in view: a line too high for the image is shown from its bottom.
        const int32_t ascent = DocUnitsToPixels(line->Ascent, &doc) * 140 / 100;
        const bool underlined = shown[cpUnderline] != kUndefined && shown[cpUnderline] > 0;
        LineTop = underlined && ascent > height ? height - ascent : (height - LineHeight) / 2;
        LineLeft = (width - doc.TwipsToPixelsX(kScratchPageWidth)) / 2;
        PaintSampleLineAt(doc, dc, area.left + LineLeft, area.top + LineTop, area);
    }
    FillArea(dc, whole, scheme.GetColor(sePageBorder), true);
}
