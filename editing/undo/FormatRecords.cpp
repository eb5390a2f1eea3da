// Paragraph deltas, list definitions, the default language and the hyphenation options, each exchanged with the
// document's state so that one routine undoes and redoes.
#include "editing/undo/FormatRecords.h"

#include <cstring>
#include <utility>

#include "document/lists/AutoList.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/FormatOps.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/ReadInt.h"

static_assert(sizeof(TParFormatRec) == 40 && kParPropCount == 24, "paragraph deltas index the 24 properties");

using undo_internal::ResetParLayout;

namespace {

constexpr int kPropFirstIndent = 0, kPropLeftIndent = 1, kPropRightIndent = 4, kPropOutlineLevel = 16;
constexpr int kPropTabs = 17, kPropList = 18, kPropListLevel = 19, kPropInTable = 20, kPropCollapsed = 21;
constexpr int kPropBorderSet = 22;

void WriteInt(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}

// The neighbours of a paragraph in its story share its border group and are laid out again with it.
void ResetBorderGroup(TDoc& doc, int32_t parIndex) {
    const TStory story = doc.GetStoryOfPar(parIndex);
    const int32_t before = parIndex - 1, after = parIndex + 1;
    const bool hasBefore = before >= doc.GetStoryFirstPar(story);
    const bool hasAfter = after <= doc.GetStoryLastPar(story);
    doc.MarkParDirty(hasBefore ? before : parIndex);
    if (hasBefore) ResetParLayout(doc, before);
    ResetParLayout(doc, parIndex);
    if (hasAfter) ResetParLayout(doc, after);
}

}  // namespace

// Each property of a paragraph stands once in the deltas: the pairs are exchanged in the same order for undo and
// redo, so a second pair of one property would give back the value the first one set, not the one before.
void TFormatParsOperation::AddChange(int32_t parIndex, int prop, int32_t value) {
    const int64_t key = (static_cast<int64_t>(parIndex) << 8) | static_cast<uint8_t>(prop);
    if (const auto it = valueAt_.find(key); it != valueAt_.end()) {
        WriteInt(Deltas.Data() + it->second, value);
        return;
    }
    if (lastBlock_ < 0 || ReadInt(Deltas.Data() + lastBlock_) != parIndex) {
        lastBlock_ = Deltas.Length();
        Deltas.AppendInt(parIndex);
        Deltas.AppendByte(0);
    }
    ++Deltas.Data()[lastBlock_ + 4];
    Deltas.AppendByte(static_cast<uint8_t>(prop));
    valueAt_[key] = Deltas.Length();
    Deltas.AppendInt(value);
}

bool TFormatParsOperation::HasChange(int32_t parIndex, int prop) const {
    return valueAt_.count((static_cast<int64_t>(parIndex) << 8) | static_cast<uint8_t>(prop)) != 0;
}

void TFormatParsOperation::Undo() {
    uint8_t* p = Deltas.Data();
    const int32_t n = Deltas.Length();
    for (int32_t off = 0; off + 5 <= n;) {
        const int32_t parIndex = ReadInt(p + off);
        const int count = p[off + 4];
        off += 5;
        TPar* par = Doc->GetPar(parIndex);
        bool indents = false, borders = false;
        for (int k = 0; k < count; ++k, off += 5) {
            const int prop = p[off];
            const int32_t value = ReadInt(p + off + 1);
            WriteInt(p + off + 1, GetParProp(par->Format, prop));
            SetParProp(par->Format, prop, value);
            switch (prop) {
            case kPropFirstIndent:
            case kPropLeftIndent:
            case kPropRightIndent:
                indents = true;
                Doc->SetStateFlag(ufRenumberLists, true);
                break;
            case kPropTabs:
            case kPropList:
            case kPropListLevel:
                Doc->SetStateFlag(ufRenumberLists, true);
                break;
            case kPropOutlineLevel:
                if (par->Format.OutlineLevel == kBodyTextLevel && GetParProp(par->Format, kPropCollapsed) > 0)
                    SetParProp(par->Format, kPropCollapsed, 0);
                [[fallthrough]];
            case kPropInTable:
            case kPropCollapsed:
                // Levels, collapsed marks and tables make the hidden spans: any of them may end, start or widen
                // one, not only a collapsed heading made body text.
                Doc->SetStateFlag(ufCollapsedChanged, true);
                Doc->CollapsedRangesDirty = 1;
                break;
            case kPropBorderSet:
                borders = true;
                break;
            default:
                break;
            }
        }
        if (borders || (indents && par->Format.BorderSet > 0)) {
            ResetBorderGroup(*Doc, parIndex);
        } else {
            Doc->MarkParDirty(parIndex);
            ResetParLayout(*Doc, parIndex);
        }
    }
    Doc->SetStateFlag(ufParLayoutChanged, true);
    Doc->ClearTableCache();
}

void TFormatListLevelOperation::Undo() {
    std::swap(List->Levels[Level].CharFormat, CharFormat);
    Doc->SetStateFlag(ufRenumberLists, true);
}

TFormatAutoListOperation::~TFormatAutoListOperation() {
    delete Copy;
}

// Through a temporary: the definitions' handles (which paragraph formats hold) stay with their objects.
void TFormatAutoListOperation::Undo() {
    TAutoList temp;
    temp.Assign(*List);
    List->Assign(*Copy);
    Copy->Assign(temp);
    Doc->SetStateFlag(ufRenumberLists, true);
    Doc->SetStateFlag(ufParLayoutChanged, true);
}

void TChangeDefLangOperation::Undo() {
    std::swap(Doc->DocDefaultCharFormat[cpLanguage], Language);
}

void TChangeHyphOptionsOperation::Undo() {
    std::swap(Doc->Hyphenation, Options);
    Doc->MarkParDirty(0);
    Doc->InvalidateAllPars();
}
