// Envelopes: a section of its own at the end of the text (or the document's only section), sized as the
// envelope, with empty headers and footers; the return address and the address in the envelope styles.
#include <algorithm>
#include <memory>
#include <string>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/fields/RangeMarks.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditPrimitives.h"
#include "editing/commands/DocumentCommands.h"
#include "editing/undo/ContentFragment.h"
#include "editing/fields/StyleAvailability.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/lists/ListCommandsServices.h"
#include "editing/sections/HeaderFooterCommands.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/program/Resources.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace {

constexpr uint8_t kTypingBreaks = 47;
constexpr uint8_t kEnvelopeStoriesMade = 35;
constexpr uint8_t kEnvelopeRunning = 36;
constexpr int32_t kHeaderFooterSize = 2;  // half-points: the empty stories take no room

// Of a size, the fraction in 1/10000, rounded.
int32_t MulDivTwips(int32_t size, int32_t fraction) {
    const int64_t product = int64_t{size} * fraction;
    return static_cast<int32_t>((product + (product >= 0 ? 5000 : -5000)) / 10000);
}

bool OpenTemplate(TDoc& scratch, const std::string& rtf) {
    // The RTF reader the list gallery reads its templates with.
    const auto open = Answers<TListGalleryServices>().openRtf;
    if (!open || rtf.empty()) return false;
    if (!open(scratch, reinterpret_cast<const uint8_t*>(rtf.data()), static_cast<uint32_t>(rtf.size()))) return false;
    const TStyleList& styles = scratch.GetStyles();
    return styles.IndexOfId(bsEnvelopeAddress) >= 0 && styles.IndexOfId(bsEnvelopeReturn) >= 0;
}

// The envelope styles from the stored template, else from the program's own, in one recorded change; without a
// template reader the built-in styles stand in.
void ImportEnvelopeStyles(TDoc& doc) {
    auto scratch = std::make_unique<TDoc>(true);
    bool opened = Answers<TEnvelopeServices>().storedTemplate &&
                  OpenTemplate(*scratch, Answers<TEnvelopeServices>().storedTemplate());
    if (!opened) {
        const TResourceBlock block = LoadRawResource("ENVADDRFNT", "DOCTEMPLATE");
        const std::string rtf = block.Found() ? std::string(reinterpret_cast<const char*>(block.data), block.size)
                                              : std::string();
        scratch = std::make_unique<TDoc>(true);
        opened = OpenTemplate(*scratch, rtf);
        if (opened && Answers<TEnvelopeServices>().storeTemplate) Answers<TEnvelopeServices>().storeTemplate(rtf);
    }
    if (!opened) {
        EnsureStyle(doc, bsEnvelopeReturn);
        EnsureStyle(doc, bsEnvelopeAddress);
        return;
    }
    const TStyleList& source = scratch->GetStyles();
    auto info = std::make_unique<TFormatStyleListInfo>();
    info->NewStyles = new TStyleList(&doc);
    info->NewStyles->AssignStyles(doc.GetStyles());
    TImportStylesInfo import(&source);
    import.Replace = 1;
    import.OnlyRequested = 1;
    import.Requested.AddInt(source.IndexOfId(bsEnvelopeAddress));
    import.Requested.AddInt(source.IndexOfId(bsEnvelopeReturn));
    if (!info->NewStyles->ImportStyles(import, false)) return;
    for (int i = 0; i < import.Replaced.Count(); ++i) info->ChangedStyles.AddInt(import.Replaced.IntAt(i));
    doc.ApplyStyleListChange(nullptr, nullptr, info.release());
}

// The block's text with its line ends: none for the last block, exactly one for the return address.
std::string TrimLineEnds(std::string text, bool last) {
    if (last) {
        while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
        return text;
    }
    while (text.size() >= 4 && text.compare(text.size() - 4, 4, "\r\n\r\n") == 0) text.resize(text.size() - 2);
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) text += "\r\n";
    return text;
}

// Inserts one block at the caret in the style; its height in twips.
int32_t InsertEnvelopeBlock(TDoc& doc, const std::string& given, int32_t builtInId, int32_t leftIndent,
                            int32_t spaceBefore, bool last, int32_t textWidth) {
    const std::string text = TrimLineEnds(given, last);
    const TDocPosRec start = doc.CaretPos;
    {
        TStateFlagScope typing(doc, kTypingBreaks, true);
        TMemory buffer;
        buffer.AppendBuffer(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
        doc.UpdateTypingFormat(start, true);
        doc.InsertText(buffer, start, 0);
    }
    const TDocPosRec end = doc.GetPostActions().CaretPos;
    doc.CaretPos = end;
    const int32_t lastPar = last ? end.ParIndex : end.ParIndex - 1;
    if (lastPar < start.ParIndex) return 0;
    TDocRangeRec range;
    SetDocRange(start.ParIndex, 0, lastPar, doc.GetParLength(lastPar), range);
    const int32_t style = doc.GetStyles().IndexOfId(builtInId);
    if (const TStyle* s = doc.GetStyles().StyleAt(style)) {
        doc.ApplyStyle(nullptr, &range, style, true, nullptr, nullptr);
        TCharFormatRec format = s->CharFormat;
        for (int k = 0; k < kCharPropCount; ++k)
            if (format[k] == kUndefined) format[k] = DefaultCharFormat[k];
        doc.ApplyCharFormat(nullptr, &range, format, 0);
    }
    int32_t lines = 0, firstHeight = 0;
    for (int32_t p = start.ParIndex; p <= lastPar; ++p) {
        TPar* par = doc.GetPar(p);
        par->ResetLayout(true, textWidth);
        if (p == start.ParIndex && par->GetLineCount() > 0) firstHeight = par->GetLine(0)->Height;
        lines += std::max(1, par->GetLineCount());
        par->DropLayout();
    }
    int32_t height = firstHeight * lines;
    if (leftIndent != 0) {
        TParFormatRec indent = UndefinedParFormat;
        indent.LeftIndent = static_cast<int16_t>(std::clamp(leftIndent, -32767, 32767));
        doc.ApplyParFormat(nullptr, &range, indent);
    }
    if (spaceBefore != 0) {
        TParFormatRec space = UndefinedParFormat;
        space.SpaceBefore = static_cast<int16_t>(std::clamp(spaceBefore, 0, 32767));
        TDocRangeRec first;
        SetDocRange(start.ParIndex, 0, start.ParIndex, doc.GetParLength(start.ParIndex), first);
        doc.ApplyParFormat(nullptr, &first, space);
        height += spaceBefore;
    }
    return height;
}

bool PageHasEnvelopeText(TDoc& doc, const TBox& box) {
    for (int i = 0; i < box.LineCount(); ++i) {
        const TLine* line = box.GetLine(i);
        if (!line || !line->Par) continue;
        const TStyle* style = doc.GetStyles().StyleAt(line->Par->Format.StyleIndex);
        if (style && (style->BuiltInId == bsEnvelopeAddress || style->BuiltInId == bsEnvelopeReturn)) return true;
    }
    for (int i = 0; i < box.ChildCount(); ++i)
        if (PageHasEnvelopeText(doc, *box.Child(i))) return true;
    return false;
}

}  // namespace

void MakeEnvelope(TDoc& doc, const std::string& address, const std::string& returnAddress, uint8_t takeOnlySection) {
    TEnvelopeSettings settings;
    if (Answers<TEnvelopeServices>().settings) Answers<TEnvelopeServices>().settings(settings);
    TStateFlagScope running(doc, kEnvelopeRunning, true);
    doc.RebuildSectionIndex();
    const TDocPosRec caret = doc.CaretPos;
    TSection* section = doc.GetSectionOfPar(caret.ParIndex);
    const bool emptyFirst = section && section->FirstPar == caret.ParIndex && doc.GetParLength(caret.ParIndex) <= 1;
    if (!(emptyFirst && (takeOnlySection || doc.Sections.Count() > 1))) {
        {
            TStateFlagScope typing(doc, kTypingBreaks, true);
            TMemory sectionBreak;
            const uint8_t bytes[] = {12, 0, 1};
            sectionBreak.AppendBuffer(bytes, 3);
            doc.UpdateTypingFormat(caret, true);
            doc.InsertText(sectionBreak, caret, 0);
        }
        doc.CaretPos = doc.GetPostActions().CaretPos;
        doc.RebuildSectionIndex();
        section = doc.GetSectionOfPar(doc.CaretPos.ParIndex);
        TField* anchors[6] = {};
        for (TField*& anchor : anchors) anchor = NewEmptyHeaderFooterStory(doc, kHeaderFooterSize);
        SetSectionHeaders(doc, section, anchors);
        doc.SetStateFlag(kEnvelopeStoriesMade, false);
    }
    if (!section) return;
    doc.RebuildSectionIndex();
    TDocRangeRec sectionRange;
    SetDocRange(section->FirstPar, 0, section->LastPar, doc.GetParLength(section->LastPar), sectionRange);
    TPageParamsRec page;
    InitPageParams(page);
    page.PageWidth = settings.Width;
    page.PageHeight = settings.Height;
    page.Orientation = 1;
    page.LeftMargin = page.RightMargin = page.TopMargin = page.BottomMargin = 0;
    doc.ChangePageParams(page, sectionRange);
    TSection defaults(&doc);
    defaults.SetDefaults();
    doc.FormatSections(sectionRange, defaults.Format);

    ImportEnvelopeStyles(doc);
    const int32_t width = section->PageParams.PageWidth, height = section->PageParams.PageHeight;
    const int32_t textWidth = std::max(1440, width - section->PageParams.LeftMargin - section->PageParams.RightMargin);
    int32_t returnHeight = 0;
    if (!returnAddress.empty())
        returnHeight = InsertEnvelopeBlock(doc, returnAddress, bsEnvelopeReturn, MulDivTwips(width, settings.ReturnLeft),
                                           MulDivTwips(height, settings.ReturnTop), false, textWidth);
    const int32_t top = std::max(0, MulDivTwips(height, settings.AddressTop) - returnHeight);
    InsertEnvelopeBlock(doc, address, bsEnvelopeAddress, MulDivTwips(width, settings.AddressLeft), top, true, textWidth);
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = doc.CaretPos;
    post.CaretPos.LineIndex = 0;
}

int32_t CountEnvelopePages(TDoc& doc) {
    int32_t count = 0;
    for (int32_t i = doc.GetPageCount() - 1; i >= 1; --i) {
        const TPage* page = doc.GetPage(i);
        if (!page || !PageHasEnvelopeText(doc, *page)) break;
        ++count;
    }
    return count;
}
