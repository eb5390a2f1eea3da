// The index's paragraphs as one content fragment: each paragraph starts with its style's complete character
// format, markers become format records, text becomes runs of 8-bit characters in a font of their code page or
// Unicode-character records.
#include "editing/fields/IndexContent.h"

#include <algorithm>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditPrimitives.h"
#include "editing/undo/ContentFragment.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"

namespace {

constexpr int32_t kDarkRed = 0xC0;
const wchar_t* const kNoEntries = L"No index entries found.";

std::wstring Join(const std::vector<std::wstring>& parts, size_t from, const wchar_t* separator) {
    std::wstring out;
    for (size_t i = from; i < parts.size(); ++i) {
        if (i > from) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace

TIndexContent::TIndexContent(TDoc& doc, const TIndexContentPlan& plan) : doc_(doc), plan_(plan) {
    if (plan_.columns <= 0) return;
    TSection* current = doc_.GetSectionOfPar(plan_.pos.ParIndex);
    before_ = new TSection(&doc_);
    if (current) before_->Assign(*current); else before_->SetDefaults();
    // Set before columns_ copies this section, so both section breaks are continuous and neither
    // starts a new page.
    before_->Format.BreakKind = sbContinuous;
    columns_ = new TSection(&doc_);
    columns_->Assign(*before_);
    columns_->Format.ColumnCount = plan_.columns;
    columns_->Format.EqualWidths = 1;
}

// Both sections belong to this object until Insert sets handedOver_; after that the inserted
// breaks refer to them by handle, so they must outlive it.
TIndexContent::~TIndexContent() {
    if (handedOver_) return;
    delete before_;
    delete columns_;
}

const TSection* TIndexContent::IndexSection() const {
    return columns_ ? columns_ : doc_.GetSectionOfPar(plan_.pos.ParIndex);
}

void TIndexContent::Add(const std::wstring& text, int32_t builtInId, TSection* section) {
    // Normal is taken as style 0 without a lookup, and the max turns the negative index of a style
    // the document lacks into 0 as well.
    const int32_t style = builtInId == bsNormal ? 0 : doc_.GetStyles().IndexOfId(builtInId);
    pars_.push_back({text, std::max(0, style), section});
}

void TIndexContent::Build(const std::vector<TIndexLine>& lines) {
    // An empty paragraph carries the break that ends the text before the index; its counterpart
    // with columns_ is added last, so the index paragraphs lie between the two breaks.
    if (before_) Add(L"", bsNormal, before_);
    const wchar_t* const separator = plan_.tabAligned ? L"\t" : L", ";
    wchar_t letter = 0;
    // A heading goes in only when the letter differs from the last one written, so lines must
    // arrive grouped by letter; letter 0 adds none.
    auto heading = [&](const TIndexLine& line) {
        if (!line.letter || line.letter == letter) return;
        letter = line.letter;
        Add(std::wstring(1, letter), bsIndexHeading);
    };
    if (plan_.runIn) {
        // Run-in form joins neighbouring lines with the same main entry in one paragraph: Cat with
        // page 3, Cat:Tail with 5 and Cat:Tooth with 7 become "Cat, 3: Tail, 5; Tooth, 7". The
        // inner loop advances i and runs at least once, so the outer one needs no step. Each line
        // must have at least one level.
        for (size_t i = 0; i < lines.size();) {
            heading(lines[i]);
            const std::wstring& main = lines[i].levels[0];
            std::wstring text = main;
            bool first = true;
            for (; i < lines.size() && lines[i].levels[0] == main; ++i) {
                const TIndexLine& line = lines[i];
                if (line.levels.size() > 1) {
                    text += first ? (plan_.french ? L" : " : L": ") : L"; ";
                    first = false;
                    text += Join(line.levels, 1, L"; ");
                }
                if (!line.pages.empty()) text += L", " + line.pages;
            }
            Add(text, bsIndex1);
        }
    } else {
        const std::vector<std::wstring>* previous = nullptr;
        for (const TIndexLine& line : lines) {
            heading(line);
            size_t shared = 0;
            if (previous)
                while (shared < previous->size() && shared < line.levels.size() &&
                       (*previous)[shared] == line.levels[shared])
                    ++shared;
            // The cap keeps the last level out of the shared part, so a line equal to the previous
            // one still gets a paragraph for its pages. After Cat:Tail, the line Cat:Tooth shares
            // one level and writes only Tooth.
            shared = std::min(shared, line.levels.size() - 1);
            for (size_t k = shared; k < line.levels.size(); ++k) {
                std::wstring text = line.levels[k];
                if (k + 1 == line.levels.size() && !line.pages.empty()) text += separator + line.pages;
                // Levels past the ninth share the ninth index style.
                Add(text, bsIndex1 + static_cast<int32_t>(std::min<size_t>(k, 8)));
            }
            previous = &line.levels;
        }
    }
    // With this message pars_ is never empty after Build, which Insert relies on to place the
    // field's end.
    if (lines.empty())
        Add(std::wstring{kIndexMarker, kMarkBoldOn, kIndexMarker, kMarkColorOn} + kNoEntries, bsNormal);
    if (columns_) Add(L"", bsNormal, columns_);
}

void TIndexContent::AppendRun(const wchar_t* text, int32_t n, TCharFormatRec& format) {
    // One character outside 32 to 127 sends the whole run through the code-page split; otherwise
    // the bytes go out in the current font.
    bool ascii = true;
    for (int32_t i = 0; i < n && ascii; ++i) ascii = text[i] >= 32 && text[i] < 128;
    if (ascii) {
        for (int32_t i = 0; i < n; ++i) fragment_.AppendByte(static_cast<uint8_t>(text[i]));
        return;
    }
    std::vector<char> bytes(static_cast<size_t>(n));
    TList runEnds, runCodePages;
    SplitIntoCodePageRuns(text, bytes.data(), n, runEnds, runCodePages);
    TFontManager& fonts = FontManager();
    int32_t i = 0;
    for (int run = 0; run < runEnds.Count(); ++run) {
        const auto codePage = static_cast<TCodePage>(runCodePages.IntAt(run));
        if (codePage != kNoCodePage) {
            // The same face is looked up for the run's character set. The font found is stored in
            // format, so the next run is compared with the font really in force.
            const int32_t font =
                fonts.GetFontIndexForCharset(fonts.RegFontOf(format[cpFont]).faceGroup, CodePageToCharset(codePage));
            if (font >= 0 && font != format[cpFont]) {
                format[cpFont] = font;
                AppendFormatRecord(fragment_, cpFont, font);
            }
        }
        // i carries on from run to run, as the run ends are exclusive. Control characters are
        // dropped; a character without a code page, or whose byte is below 32, becomes a Unicode
        // record.
        for (; i < runEnds.IntAt(run); ++i) {
            if (text[i] < 32) continue;
            if (codePage != kNoCodePage && static_cast<uint8_t>(bytes[i]) >= 32)
                fragment_.AppendByte(static_cast<uint8_t>(bytes[i]));
            else
                AppendFormatRecord(fragment_, ckUnicodeChar, static_cast<int32_t>(text[i]));
        }
    }
}

void TIndexContent::AppendText(const std::wstring& text, TCharFormatRec& format, const TCharFormatRec& styleFormat) {
    // A record is written only when the running value changes. The off codes return to the style's
    // value, not to 0, so a bold style stays bold after kMarkBoldOff.
    auto set = [&](int prop, int32_t value) {
        if (format[prop] == value) return;
        format[prop] = value;
        AppendFormatRecord(fragment_, static_cast<uint8_t>(prop), value);
    };
    size_t start = 0;
    // The extra pass at text.size() flushes the text still pending.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != L'\t' && text[i] != kIndexMarker) continue;
        AppendRun(text.data() + start, static_cast<int32_t>(i - start), format);
        start = i + 1;
        if (end) break;
        if (text[i] == L'\t') {
            AppendFormatRecord(fragment_, ckSpecialChar, scTab);
            continue;
        }
        // A marker at the very end has no code and is dropped; an unknown code is skipped together
        // with its marker.
        if (i + 1 >= text.size()) break;
        switch (text[++i]) {
        case kMarkBoldOn: set(cpBold, 1); break;
        case kMarkBoldOff: set(cpBold, styleFormat[cpBold]); break;
        case kMarkItalicOn: set(cpItalic, 1); break;
        case kMarkItalicOff: set(cpItalic, styleFormat[cpItalic]); break;
        case kMarkColorOn: set(cpColor, kDarkRed); break;
        case kMarkColorOff: set(cpColor, styleFormat[cpColor]); break;
        default: break;
        }
        start = i + 1;
    }
}

void TIndexContent::Insert() {
    doc_.UpdateTypingFormat(plan_.pos, false);
    // The text after the insertion point keeps the format it has.
    TPar* target = doc_.GetPar(plan_.pos.ParIndex);
    TCharFormatRec after;
    target->GetFormatOfChar(plan_.pos.CharIndex, after);
    if (plan_.pos.CharIndex > 0) {
        // The index begins a paragraph of its own.
        AppendFormatRecord(fragment_, ckSpecialChar, scParEnd);
        AppendParFormatBlock(fragment_, target->Format);
        ++parBreaks_;
    }
    field_ = doc_.CreateField(fkField, ftIndex, plan_.instruction);
    AppendFormatRecord(fragment_, ckFieldStart, static_cast<int32_t>(field_->Handle()));
    const TStyleList& styles = doc_.GetStyles();
    for (size_t i = 0; i < pars_.size(); ++i) {
        const TParagraph& par = pars_[i];
        const TStyle* style = styles.StyleAt(par.style);
        TCharFormatRec charFormat = DefaultCharFormat;
        TParFormatRec parFormat = DefaultParFormat;
        if (style) style->GetEffectiveFormats(&charFormat, &parFormat, efListIndents);
        // Properties the style leaves undefined come from the text at the insertion point.
        for (int k = 0; k < kCharPropCount; ++k)
            if (charFormat[k] == kUndefined) charFormat[k] = after[k];
        parFormat.StyleIndex = static_cast<int16_t>(par.style);
        parFormat.InTable = plan_.inTable ? 1 : 0;
        TCharFormatRec running = charFormat;
        AppendCharFormatRecords(fragment_, running);
        AppendText(par.text, running, charFormat);
        // The field ends before the last paragraph's mark or section break, so that mark stands
        // outside the field.
        if (i + 1 == pars_.size()) AppendFormatRecord(fragment_, ckFieldEnd, static_cast<int32_t>(field_->Handle()));
        if (par.section)
            AppendFormatRecord(fragment_, ckSectionBreak, static_cast<int32_t>(par.section->Handle()));
        else
            AppendFormatRecord(fragment_, ckSpecialChar, scParEnd);
        AppendParFormatBlock(fragment_, parFormat);
        ++parBreaks_;
    }
    AppendCharFormatRecords(fragment_, after);
    // From here the destructor leaves the sections alone. parBreaks_ has counted paragraph ends
    // and section breaks alike: three entry paragraphs with columns, inserted inside a paragraph,
    // give 1 + 1 + 3 + 1 = 6.
    handedOver_ = true;
    doc_.InsertContent(fragment_, plan_.pos, parBreaks_, doc_.GetStoryOfPar(plan_.pos.ParIndex), ifFormatted);
}
