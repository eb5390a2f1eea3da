// Redefining a style from the formatting of the selection (or at the caret): the style keeps only what differs
// from its base, and a list it uses takes the selection's indents without moving paragraphs of other styles.
#include <algorithm>
#include <cstring>
#include <memory>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontQueries.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/OperationNames.h"
#include "editing/format/FormatCommandsInternal.h"
#include "editing/lists/ListCommandsInternal.h"
#include "editing/undo/ListRecords.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/interaction/AskUser.h"

using namespace format_internal;

namespace {

const char* const kSameStyleMessage =
    "The \"%s\" operation can only be applied to a selection of paragraphs of the same style.";

// What a style lays itself over: its base's complete formats, or where it has no base the defaults.
void BaseFormats(const TStyleList& styles, const TStyle& style, TCharFormatRec& charFormat,
                 TParFormatRec& parFormat) {
    const TStyle* base = style.Base != style.Index() ? styles.StyleAt(style.Base) : nullptr;
    if (base) {
        base->GetEffectiveFormats(&charFormat, &parFormat, 0);
    } else {
        charFormat = DefaultCharFormat;
        parFormat = DefaultParFormat;
    }
}

// Some paragraph of another style, one without a list of its own, uses the list directly.
bool OtherStylesUseList(const TDoc& doc, int32_t handle, int32_t styleIndex) {
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        const TPar& par = *doc.GetPar(i);
        if (par.Format.AutoList == handle && par.Format.StyleIndex != styleIndex &&
            !list_internal::StyleCarriesList(par))
            return true;
    }
    return false;
}

TAutoList* AddListCopy(TDoc& doc, const TAutoList& definition) {
    auto* copy = new TAutoList;
    copy->Assign(definition);
    (new TAddAutoListOperation(&doc, copy))->Execute();
    list_internal::MarkListsChanged(doc);
    return copy;
}

// The list of the typing format takes the new definition's indents at the paragraphs' level: in place when only
// this style's paragraphs use it, else in a copy the style then uses.
void FitStyleList(TDoc& doc, int32_t styleIndex, const TParFormatRec& basePar, TParFormatRec& parFormat) {
    const int32_t handle = doc.CurParFormat.AutoList;
    TAutoList* list = handle != 0 && handle != kUndefined ? ObjectOf<TAutoList>(static_cast<THandle>(handle)) : nullptr;
    if (!list || doc.AutoLists.IndexOf(list) < 0) return;
    int level = IsParPropUndefined(doc.CurParFormat, kParListLevel) ? 0 : doc.CurParFormat.ListLevel;
    level = list->Simple ? 0 : std::clamp(level, 0, kListLevelCount - 1);
    const int16_t first = IsParPropUndefined(parFormat, kParFirstIndent) ? basePar.FirstIndent : parFormat.FirstIndent;
    const int16_t left = IsParPropUndefined(parFormat, kParLeftIndent) ? basePar.LeftIndent : parFormat.LeftIndent;
    const TParFormatRec& levelFormat = list->Levels[level].ParFormat;
    const bool shared = OtherStylesUseList(doc, handle, styleIndex);
    if (first != levelFormat.FirstIndent || left != levelFormat.LeftIndent) {
        TAutoList definition;
        definition.Assign(*list);
        definition.Levels[level].ParFormat.FirstIndent = first;
        definition.Levels[level].ParFormat.LeftIndent = left;
        if (shared) {
            parFormat.AutoList = static_cast<int32_t>(AddListCopy(doc, definition)->Handle());
        } else {
            doc.ChangeList(list, definition);
        }
    } else if (shared) {
        parFormat.AutoList = static_cast<int32_t>(AddListCopy(doc, *list)->Handle());
    }
}

// Byte for byte, but a font counts as unchanged when the new one is undefined or of the same family.
bool SameDefinition(const TStyle& style, const TCharFormatRec& charFormat, const TParFormatRec& parFormat) {
    if (std::memcmp(&style.ParFormat, &parFormat, sizeof parFormat) != 0) return false;
    for (int prop = 0; prop < kCharPropCount; ++prop) {
        if (style.CharFormat[prop] == charFormat[prop]) continue;
        if (prop == cpFont &&
            (charFormat[prop] == kUndefined || FontsOfSameFaceGroup(charFormat[prop], style.CharFormat[prop])))
            continue;
        return false;
    }
    return true;
}

}  // namespace

void TDoc::UpdateStyleFromSelection(int32_t styleIndex) {
    if (styleIndex == -1) {
        if (IsParPropUndefined(CurParFormat, kParStyle)) {
            MsgBoxInfoFmt(kSameStyleMessage, OperationName(onUpdateStyle));
            return;
        }
        styleIndex = CurParFormat.StyleIndex;
    }
    TStyleList& styles = GetStyles();
    const TStyle* style = styles.StyleAt(styleIndex);
    if (!style) return;

    TCharFormatRec baseChar;
    TParFormatRec basePar;
    BaseFormats(styles, *style, baseChar, basePar);
    TCharFormatRec charFormat = CurCharFormat;
    TParFormatRec parFormat = CurParFormat;
    RemoveEqualParProps(parFormat, basePar);
    RemoveEqualCharProps(charFormat, baseChar);
    if (style->IsHeading()) parFormat.OutlineLevel = static_cast<int8_t>(style->BuiltInId - bsHeading1);
    parFormat.StyleIndex = static_cast<int16_t>(styleIndex);
    if (CurParFormat.AutoList == 0 && !style->HasList()) {
        // No list before and none now: "none" must not become an explicit list of 0, which applying the style
        // would give every paragraph of the style, taking their own lists away.
        parFormat.AutoList = style->ParFormat.AutoList;
        parFormat.ListLevel = style->ParFormat.ListLevel;
    } else {
        FitStyleList(*this, styleIndex, basePar, parFormat);
    }
    SetParPropUndefined(parFormat, kParInTable);
    SetParPropUndefined(parFormat, kParCollapsed);
    if (SameDefinition(*style, charFormat, parFormat)) return;

    auto info = std::make_unique<TFormatStyleListInfo>();
    info->NewStyles = new TStyleList(this);
    info->NewStyles->AssignStyles(styles);
    TStyle* changed = info->NewStyles->GetStyle(styleIndex);
    changed->CharFormat = charFormat;
    changed->ParFormat = parFormat;
    info->ChangedStyles.AddInt(styleIndex);
    styles.GetDerivedStyles(styleIndex, info->ChangedStyles, true);
    ApplyStyleListChange(Selection, nullptr, info.release());
}
