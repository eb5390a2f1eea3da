// What a format would lose, the once-per-document question about it, and the encoding dialog of plain-text saves.
#include <algorithm>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Par.h"
#include "formats/DocDialogs.h"
#include "formats/DocFormat.h"
#include "formats/save/SaveCommands.h"
#include "formats/save/SaveText.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/FormatRec.h"
#include "foundation/settings/Options.h"

namespace {

constexpr uint8_t kLossConfirmed = 60;
constexpr int kFormattingLossConfirmation = 2;
constexpr int kWidowControlProp = 9;
constexpr int kLastLostCharProp = 21;

// Both ends are inclusive, and ListFormattingLoss clamps them before the call. The scan stops at
// the first anchored object.
bool HasShape(TDoc& doc, int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i) {
        const TPar* par = doc.GetPar(i);
        for (int32_t c = 0; c < par->GetCharCount(); ++c)
            if (par->GetCharClass(c) == kClassAnchoredObject) return true;
    }
    return false;
}

}  // namespace

// Loss is judged by variety: a property counts when the common format of the range leaves it
// undefined, so evenly formatted text gives an empty list unless it holds an anchored object.
std::string ListFormattingLoss(TDoc& doc, const TDocRangeRec* range, int32_t format) {
    if (format == ffRtf || format == ffWord || format == ffWordXml || format == ffEncrypted) return {};
    TDocRangeRec whole{};
    if (range) {
        whole = *range;
    } else {
        doc.GetWholeRange(whole);
    }
    const int32_t last = doc.GetParCount() - 1;
    // Without a paragraph the clamps below would get an upper bound of -1 under a lower bound of
    // 0, which std::clamp does not allow.
    if (last < 0) return {};
    whole.StartPos.ParIndex = std::clamp(whole.StartPos.ParIndex, 0, last);
    // The start is clamped first because it is the lower bound for the end: in ten paragraphs a
    // range from 7 to 3 becomes 7 to 7.
    whole.EndPos.ParIndex = std::clamp(whole.EndPos.ParIndex, whole.StartPos.ParIndex, last);
    // The range grows to whole paragraphs, so a difference outside the selected characters but in
    // the same paragraphs is reported too.
    whole.StartPos.CharIndex = 0;
    whole.EndPos.CharIndex = doc.GetPar(whole.EndPos.ParIndex)->GetCharCount();
    std::string list;
    TParFormatRec par{};
    doc.GetCommonParFormat(nullptr, whole, par);
    // Widow control is passed over: paragraphs that differ in it alone give no warning. One other
    // undefined property is enough, hence the break.
    for (int i = 0; i < kParPropCount; ++i)
        if (i != kWidowControlProp && IsParPropUndefined(par, i)) {
            list += "\r\n* Paragraph formatting.";
            break;
        }
    TCharFormatRec chars{};
    doc.GetCommonCharFormat(nullptr, whole, chars);
    for (int i = 0; i <= kLastLostCharProp; ++i)
        if (chars[i] == kUndefined) {
            list += "\r\n* Font formatting.";
            break;
        }
    if (HasShape(doc, whole.StartPos.ParIndex, whole.EndPos.ParIndex)) list += "\r\n* Pictures.";
    return list;
}

bool ConfirmFormattingLoss(TDoc& doc, const TDocRangeRec* range, int32_t format) {
    if (!CanSaveFormat(format)) {
        MsgBoxInfo(FillText("This version of Velmoran doesn't support saving documents in the \"%s\" format. Please "
                            "choose another format.",
                            {FormatName(format)}));
        return true;
    }
    if (doc.GetStateFlag(kLossConfirmed)) return false;
    const std::string list = ListFormattingLoss(doc, range, format);
    if (list.empty()) return false;
    // The flag goes up before the question, so a No counts as asked as well. A given range leaves
    // it alone, and an empty list returns earlier without setting it.
    if (!range) doc.SetStateFlag(kLossConfirmed, true);
    const std::string name = FormatName(format);
    const int answer = AskOptionalConfirmation(
        kFormattingLossConfirmation,
        FillText("\"%s\" contains formatting which will be lost as a result of converting to format \"%s\".%s\r\r"
                 "Press \"Yes\" to save in format \"%s\".\rPress \"No\" to select another format.",
                 {doc.FileName, name, "\rThe following formatting will be lost:\r" + list, name}),
        mbYes | mbNo);
    return answer == mrNo;
}

std::wstring TextEncodingPreview(TDoc& doc, const TCompoundFragment* ranges) {
    std::wstring preview;
    std::wstring part;
    if (ranges) {
        // Reading ends once the text passes the limit, so a long document is not read through. At
        // exactly 131072 characters one more piece is still added, and the cut below removes it.
        for (int i = 0; i < ranges->GetCount() && preview.size() <= kEncodingPreviewLength; ++i) {
            doc.GetRangeTextW(*ranges->GetRange(i), 0, part);
            preview += part;
        }
    } else {
        const int32_t mainPars = doc.StoryParCounts[0];
        for (int32_t i = 0; i < mainPars && preview.size() <= kEncodingPreviewLength; ++i) {
            doc.GetParTextW(i, part);
            preview += part;
            preview += L"\r\n";
        }
    }
    if (preview.size() > kEncodingPreviewLength) preview.resize(kEncodingPreviewLength);
    return preview;
}

bool ChooseTextEncoding(TDoc& doc, const TCompoundFragment* ranges) {
    // A non-negative option means no question: the document's encoding and line breaks stay as
    // they are and the save goes on.
    if (Options().loadSave.txtEncoding >= 0) return true;
    // The dialog works on copies, so Cancel leaves the document's own values unchanged.
    int32_t encoding = doc.TextEncoding;
    uint8_t lineEnd = doc.LineBreaks;
    if (!ChooseSaveEncoding(TextEncodingPreview(doc, ranges), encoding, lineEnd, doc.DocDefaultCharFormat[cpFont]))
        return false;
    doc.TextEncoding = encoding;
    doc.LineBreaks = lineEnd;
    return true;
}
