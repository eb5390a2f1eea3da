// The list numbering engine: every list paragraph's number and label paragraph in one pass, the number formats
// and the level texts of the list previews.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/formatting/FormatOps.h"
#include "document/lists/ListNumbering.h"
#include "document/services/ModelLayoutServices.h"
#include "document/fields/NumberFormats.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/FontQueries.h"
#include "document/fonts/SymbolFontChars.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/List.h"
#include "foundation/numbers/Units.h"

namespace {

constexpr uint8_t kFollowTab = 0;
constexpr uint8_t kFollowSpace = 1;
constexpr int kMaxPlaceholder = kListLevelCount - 1;
constexpr int kLanguageMask = 0x3FF;

TAutoList* ListOfPar(const TPar& par) {
    return par.Format.AutoList ? ObjectOf<TAutoList>(static_cast<THandle>(par.Format.AutoList)) : nullptr;
}

// A level index read from a file may be anything.
int ClampLevel(int level) {
    return std::clamp(level, 0, kMaxPlaceholder);
}

bool IsPlaceholder(wchar_t c) {
    return c <= static_cast<wchar_t>(kMaxPlaceholder);
}

TPar* MemberAt(const TAutoList& list, int i) {
    return static_cast<TPar*>((*list.MemberList)[i]);
}

// The paragraph's own number: one past the newest member of its level, unless a shallower member comes first
// (the level restarts after it) and the level does not continue across them. A deeper member alone (a list
// that starts deeper) counts as one item.
int32_t OwnNumber(const TAutoList& list, int level) {
    const TListLevel& record = list.Levels[level];
    int64_t number = record.StartNumber;
    bool seenDeeper = false, seenSame = false;
    for (int i = list.MemberCount - 1; i >= 0; --i) {
        const TPar* member = MemberAt(list, i);
        if (member->UsedListLevel < level && !record.NoRestart) break;
        if (member->UsedListLevel == level) {
            number = static_cast<int64_t>(member->ListNumber) + 1;
            seenSame = true;
            break;
        }
        if (member->UsedListLevel > level) seenDeeper = true;
    }
    if (!seenSame && seenDeeper) ++number;
    return static_cast<int32_t>(std::min<int64_t>(number, INT32_MAX));
}

// Another level's number as it stands: that of the newest member of the level, unless a shallower member comes
// first; the level's start number without one.
int32_t OtherLevelNumber(const TAutoList& list, int level) {
    const TListLevel& record = list.Levels[level];
    for (int i = list.MemberCount - 1; i >= 0; --i) {
        const TPar* member = MemberAt(list, i);
        if (member->UsedListLevel < level && !record.NoRestart) break;
        if (member->UsedListLevel == level) return member->ListNumber;
    }
    return record.StartNumber;
}

void AppendMember(TAutoList& list, TPar* par) {
    if (list.MemberCount < list.MemberList->Count())
        list.MemberList->At(list.MemberCount) = par;
    else
        list.MemberList->Add(par);
    ++list.MemberCount;
}

// The language of the character at the paragraph's end.
int32_t LanguageAtEnd(const TPar* par) {
    if (!par || par->GetCharCount() == 0) return DefaultCharFormat[cpLanguage] & kLanguageMask;
    TCharFormatRec format;
    par->GetFormatOfChar(par->GetCharCount() - 1, format);
    return format[cpLanguage] == kUndefined ? 0 : format[cpLanguage] & kLanguageMask;
}

void CutLabel(std::wstring& text) {
    if (text.size() > static_cast<size_t>(kMaxListLabelLength)) text.resize(kMaxListLabelLength);
}

// Only the first kMaxListLabelLength characters of a pattern can show, so a pattern read from a file costs no
// more than that.
std::wstring_view VisiblePattern(const std::wstring& pattern) {
    return std::wstring_view(pattern).substr(0, std::min<size_t>(pattern.size(), kMaxListLabelLength));
}

// Properties a bullet does not take from the text: bold, italic, the strike kinds, small and all capitals,
// raised or lowered, spacing and kerning.
constexpr uint8_t kBulletClearedProps[] = {cpBold,    cpItalic,  cpStrike,  cpDoubleStrike, cpSmallCaps,
                                           cpAllCaps, cpVertPos, cpSpacing, cpKerning};

// A picture bullet's scale: the label font's height at 85 percent, against the picture's height.
int32_t PictureBulletScale(const TShape& shape, int32_t halfPoints) {
    int32_t width = 0, height = 0;
    shape.GetPixelSize(width, height);
    if (height <= 0 || halfPoints <= 0) return 100;
    const int32_t fontPixels = MulDiv(halfPoints, kDefaultScreenDpi, 144);
    return std::clamp(PercentOf(MulDiv(fontPixels, 100, height), 85), 1, 10000);
}

// A bullet in a symbol font the program cannot draw (the face is missing, or the face standing in for it has no
// symbol encoding) shows the character it stands for in the text's font, as the author saw it.
void UseDrawableBullet(TCharFormatRec& label, const TCharFormatRec& text, std::wstring& chars) {
    const int32_t font = label[cpFont];
    if (font == kUndefined || chars.empty()) return;
    TFontManager& fonts = FontManager();
    const std::string face = fonts.GetFontEntryName(font);
    if (FontCharset(font) != kSymbolCharset && !IsSymbolEncodedFace(face)) return;
    bool drawable = true;
    for (wchar_t c : chars) drawable = drawable && (c == scTab || fonts.RegFontCovers(font, c));
    if (drawable) return;
    std::wstring mapped;
    for (wchar_t c : chars) {
        const uint16_t unicode = c == scTab ? static_cast<uint16_t>(c) : SymbolFontCharToUnicode(face, static_cast<uint16_t>(c));
        if (!unicode || (c != scTab && !fonts.RegFontCovers(text[cpFont], unicode))) return;
        mapped += static_cast<wchar_t>(unicode);
    }
    chars = mapped;
    label[cpFont] = text[cpFont];
}

// The label's items, built in a scratch paragraph: the label format, the label characters (or the picture), then
// the follow character with every property but the size back to the paragraph's format.
void BuildLabelContent(const TPar& owner, const TListLevel& level, const std::wstring& text, bool picture, TPar& out,
                       int32_t& pictureScale) {
    const uint8_t follow = level.Follow;
    if (text.empty() && follow != kFollowTab && follow != kFollowSpace) return;
    TCharFormatRec endFormat;
    owner.GetFormatOfChar(owner.GetCharCount() - 1, endFormat);
    TCharFormatRec label = endFormat;
    label[cpUnderline] = DefaultCharFormat[cpUnderline];
    if (IsBulletFormat(level.NumberFormat))
        for (uint8_t prop : kBulletClearedProps) label[prop] = DefaultCharFormat[prop];
    OverlayCharFormat(label, level.CharFormat);
    std::wstring chars = text;
    if (IsBulletFormat(level.NumberFormat) && !picture) UseDrawableBullet(label, endFormat, chars);
    if (picture) {
        const int32_t size = level.CharFormat[cpSize] != kUndefined ? level.CharFormat[cpSize] : endFormat[cpSize];
        pictureScale = PictureBulletScale(*level.PictureBullet, size);
    }
    if (!text.empty()) {
        for (int prop = 0; prop < kCharPropCount; ++prop)
            if (label[prop] != DefaultCharFormat[prop]) out.AppendCharProp(static_cast<uint8_t>(prop), label[prop]);
        if (picture) {
            out.AppendObjectChar(ckAnchoredObject, level.PictureBullet->Handle());
        } else {
            for (wchar_t c : chars) {
                if (c == scTab)
                    out.AppendSpecialChar(scTab);
                else if (c >= 32)  // other control codes are no characters a label can hold
                    out.AppendUnicodeChar(static_cast<uint16_t>(c));
            }
        }
    }
    if (follow != kFollowTab && follow != kFollowSpace) return;
    const TCharFormatRec& base = text.empty() ? DefaultCharFormat : label;
    for (int prop = 0; prop < kCharPropCount; ++prop)
        if (prop != cpSize && endFormat[prop] != base[prop])
            out.AppendCharProp(static_cast<uint8_t>(prop), endFormat[prop]);
    if (follow == kFollowTab)
        out.AppendSpecialChar(scTab);
    else
        out.AppendText(" ");
}

bool SameBytes(const TMemory& a, const TMemory& b) {
    return a.Length() == b.Length() && std::equal(a.Data(), a.Data() + a.Length(), b.Data());
}

void LabelChanged(TDoc& doc, TPar& owner) {
    if (Answers<TModelLayoutServices>().labelChanged)
        Answers<TModelLayoutServices>().labelChanged(doc, owner.Index);
    else
        owner.DropLayout();
    // A document without a window (a sample, a conversion) shows nothing the interface could refresh; telling
    // at once from a sample painted inside a pane would refill that pane while it paints.
    if (!doc.GetStateFlag(sfHeadless)) Tell(&TDocWatcher::InterfaceStale, true);
}

void LayOutLabel(TPar& label) {
    label.LabelShift = 0;
    if (Answers<TModelLayoutServices>().layOutLabel) Answers<TModelLayoutServices>().layOutLabel(label);
}

// A paragraph outside the lists keeps its label paragraph, empty.
void EmptyLabel(TDoc& doc, TPar& par) {
    TPar* label = par.ListLabel;
    if (!label || label->Content.Length() == 0) return;
    label->Content.Clear();
    label->Classes.Clear();
    label->ContentChanged();
    label->ReleaseLines();
    label->LabelShift = 0;
    LabelChanged(doc, par);
}

TPar* LabelOf(TDoc& doc, TPar& par) {
    if (!par.ListLabel) {
        par.ListLabel = new TPar(&doc);
        par.ListLabel->Flags |= pfAuxiliary;
        par.ListLabel->SourcePar = &par;
        par.ListLabel->Format = par.Format;
        par.ListLabel->Format.Alignment = 0;
    }
    return par.ListLabel;
}

}  // namespace

void TDoc::FormatListNumber(const TPar* par, int32_t n, std::wstring& text, int32_t format) const {
    text = ListNumberText(n, format, LanguageAtEnd(par));
}

// Placeholders are replaced from the pattern's end, as the numbering pass does.
void TDoc::GetListLevelText(const TAutoList& list, int level, std::wstring& text,
                            std::vector<std::pair<std::wstring, int>>* parts) const {
    level = ClampLevel(level);
    const TListLevel& record = list.Levels[list.Simple ? 0 : level];
    const TPar* atSelection =
        CaretPos.ParIndex >= 0 && CaretPos.ParIndex < GetParCount() ? GetPar(CaretPos.ParIndex) : nullptr;
    if (Selection && Selection->GetCount() > 0) {
        const int32_t p = Selection->GetRange(0)->StartPos.ParIndex;
        if (p >= 0 && p < GetParCount()) atSelection = GetPar(p);
    }
    text.assign(VisiblePattern(record.LevelText));
    std::wstring number;
    for (size_t i = text.size(); i-- > 0;) {
        if (!IsPlaceholder(text[i])) continue;
        const int c = static_cast<int>(text[i]);
        if (list.Simple) {
            const int64_t n = static_cast<int64_t>(record.StartNumber) + level;
            FormatListNumber(atSelection, static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)), number,
                             record.NumberFormat);
        } else {
            const TListLevel& other = list.Levels[c];
            const bool decimal =
                IsBulletFormat(other.NumberFormat) || (record.Legal && other.NumberFormat != nfDecimalZero);
            FormatListNumber(atSelection, other.StartNumber, number, decimal ? nfDecimal : other.NumberFormat);
        }
        text.replace(i, 1, number);
        if (parts) parts->emplace_back(number, c);
    }
    CutLabel(text);
}

// The copy is the caller's to place: it goes into the text, where the label only pointed at the level's shape.
int32_t TDoc::GetListLabelAsText(int32_t parIndex, TMemory& content) {
    content.Clear();
    if (parIndex < 0 || parIndex >= GetParCount()) return 0;
    const TPar* label = GetPar(parIndex)->ListLabel;
    if (!label || label->GetCharCount() == 0) return 0;
    AppendCharFormatRecords(content, DefaultCharFormat);
    const uint8_t* p = label->Content.Data();
    const int32_t n = label->Content.Length();
    int32_t chars = 0;
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            content.AppendBuffer(p + off, run);
            chars += run;
            off += run;
            continue;
        }
        const uint8_t kind = p[off + 1];
        if (kind == ckAnchoredObject) {
            auto* shape = ObjectOf<TShape>(static_cast<THandle>(RecordValue(p + off)));
            TShape* copy = shape && Answers<TPictureBulletServices>().copyShape
                               ? Answers<TPictureBulletServices>().copyShape(this, shape)
                               : nullptr;
            if (copy) {
                copy->Props->ScaleX = copy->Props->ScaleY = label->LabelPictureScale;
                AppendFormatRecord(content, ckAnchoredObject, static_cast<int32_t>(copy->Handle()));
                ++chars;
            }
        } else {
            content.AppendBuffer(p + off, kRecordSize);
            if (IsCharacterKind(kind)) ++chars;
        }
        off += kRecordSize;
    }
    return chars;
}

void TDoc::RenumberLists(bool atCommandEnd) {
    if (AutoLists.Count() == 0) {
        ListsRenumberPending = 0;
        return;
    }
    std::unordered_set<TAutoList*> counted;
    for (int i = 0; i < AutoLists.Count(); ++i) {
        auto* list = static_cast<TAutoList*>(AutoLists[i]);
        list->MemberCount = 0;
        counted.insert(list);
    }
    std::wstring text, number;
    for (int32_t index = 0; index < GetParCount(); ++index) {
        TPar& par = *GetPar(index);
        TAutoList* list = ListOfPar(par);
        if (!list || par.GetCharCount() == 0 ||
            (par.Format.InTable && IsParInMergedCell(index))) {
            EmptyLabel(*this, par);
            continue;
        }
        // A list no document holds (a stale handle's reuse, a list being built) starts its count here.
        if (counted.insert(list).second) list->MemberCount = 0;

        const int level = list->Simple ? 0 : ClampLevel(par.Format.ListLevel);
        const TListLevel& record = list->Levels[level];
        par.UsedListLevel = level;
        par.ListNumber = record.StartNumber;
        text.assign(VisiblePattern(record.LevelText));
        for (size_t i = text.size(); i-- > 0;) {
            if (!IsPlaceholder(text[i])) continue;
            const int c = static_cast<int>(text[i]);
            int32_t format;
            if (c == level) {
                par.ListNumber = OwnNumber(*list, level);
                format = record.Legal && record.NumberFormat != nfDecimalZero ? nfDecimal : record.NumberFormat;
                FormatListNumber(&par, par.ListNumber, number, format);
            } else {
                const int32_t other = list->Levels[c].NumberFormat;
                format = record.Legal && other != nfDecimalZero && !IsBulletFormat(other) ? nfDecimal : other;
                FormatListNumber(&par, OtherLevelNumber(*list, c), number, format);
            }
            text.replace(i, 1, number);
        }
        CutLabel(text);
        const bool picture = record.PictureBullet != nullptr;
        if (picture) text.assign(1, L'\xFFFC');  // stands for the object character

        TPar* label = LabelOf(*this, par);
        TPar fresh(this);
        fresh.Flags |= pfAuxiliary;
        fresh.SourcePar = &par;
        int32_t pictureScale = 100;
        BuildLabelContent(par, record, text, picture, fresh, pictureScale);
        fresh.NormalizeContent();
        label->LabelPictureScale = pictureScale;
        const uint8_t alignment = std::min<uint8_t>(record.Justification, 2);
        const bool same = SameBytes(fresh.Content, label->Content) &&
                          label->Format.LeftIndent == par.Format.LeftIndent &&
                          label->Format.FirstIndent == par.Format.FirstIndent &&
                          label->Format.TabTable == par.Format.TabTable && label->LabelAlignment == alignment;
        if (!same || (label->GetCharCount() > 0 && label->GetLineCount() == 0)) {
            label->Content.Assign(fresh.Content);
            label->Classes.Assign(fresh.Classes);
            label->ContentChanged();
            label->LabelAlignment = alignment;
            label->ReleaseLines();
            label->NormalizeContent();
            label->LabelShift = 0;
            // Taken by an empty label too, so that the next pass finds it unchanged.
            label->Format.LeftIndent = par.Format.LeftIndent;
            label->Format.FirstIndent = par.Format.FirstIndent;
            label->Format.TabTable = par.Format.TabTable;
            if (label->GetCharCount() > 0) LayOutLabel(*label);
            LabelChanged(*this, par);
        }
        AppendMember(*list, &par);
    }
    ListsRenumberPending = 0;
    if (!atCommandEnd && PostActions[0]) {
        if (Selection && PostActions[0]->Selection) PostActions[0]->Selection->Assign(*Selection);
        PostActions[0]->CaretPos = CaretPos;
    }
}
