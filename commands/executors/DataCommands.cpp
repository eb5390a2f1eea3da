// The data commands that are built here: the conversion between two given keyboard layouts, zoom, style, outline
// level and the font data commands. The others of 200000..217999 (favourites, links, Go To kinds, pictures from
// files, the Tabs dialog, cell shading) wait for their dialogs and stay disabled until they register.
#include "commands/executors/DataCommands.h"

#include <algorithm>

#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/services/DocViewServices.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "editing/EditOperationArgs.h"
#include "editing/commands/ChangeCase.h"
#include "editing/fields/OutlineLevel.h"
#include "editing/format/FormatBrush.h"
#include "editing/undo/Operation.h"
#include "editing/OperationNames.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/RecordedChange.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/AskUserExact.h"
#include "foundation/numbers/Format.h"
#include "foundation/strings/CodePages.h"
#include "layout/LayoutWindowServices.h"
#include "layout/view/ZoomStep.h"

namespace {

// Runs the commands that arrive with a data pointer: layout conversion, zoom, style, outline level
// and font properties. InstallDataCommands registers one executor per id range; each takes the
// current document, gives up without a document or data, calls PrepareChange, and casts the
// pointer to the type its id implies. Text, style and font changes then go through an operation or
// recorded change, while zoom acts on the document directly. With the format brush active, style
// and font choices can go to the brush instead of the text. Optional hooks, such as the one for
// refreshing the interface, are tested before use.
void UpdateCommandUI() {
    const TCommandServices& services = Answers<TCommandServices>();
    if (services.updateUI) services.updateUI();
}

// The executors call this once the document and data are known to be present and before they
// change anything.
void PrepareChange(TDoc& doc) {
    doc.AccumulateEditTime();
    doc.DeactivateOvertypeMulSelection();
}

// Limits a requested percentage to 10 through 500: 5 becomes 10 and 800 becomes 500.
int32_t ClampZoom(int32_t percent) { return std::clamp(percent, 10, 500); }

// The partner of a synchronised side-by-side pair zooms once with it; the hook clears the mirroring for the
// nested run so that it does not come back.
void ZoomDocument(TDoc& doc, const TZoomParam& param) {
    // Kept so that the client area is laid out again only when the fit mode has really changed,
    // not on every change of percentage.
    uint8_t before = doc.ZoomMode;
    // A non-zero fit mode wins and percent is then ignored. A plain percentage first switches the
    // fit mode off.
    if (param.fitMode != 0) {
        doc.SetZoomMode(param.fitMode);
    } else {
        doc.SetZoomMode(0);
        doc.SetZoom(ClampZoom(param.percent));
    }
    if (doc.PrintPreview && Answers<TDataCommandHooks>().rememberPreviewZoom)
        Answers<TDataCommandHooks>().rememberPreviewZoom(doc.zoom, doc.ZoomMode);
    if (before != doc.ZoomMode && Answers<TLayoutWindowServices>().layoutClientArea)
        Answers<TLayoutWindowServices>().layoutClientArea(doc);
    if (Answers<TDataCommandHooks>().sideBySidePartner) {
        if (TDoc* partner = Answers<TDataCommandHooks>().sideBySidePartner(doc)) {
            // The partner gets the values the document ended up with, not the request, so it sees
            // the percentage after clamping.
            TZoomParam mirrored{static_cast<uint16_t>(doc.zoom), doc.ZoomMode};
            if (Answers<TDataCommandHooks>().setSideBySideMirroring)
                Answers<TDataCommandHooks>().setSideBySideMirroring(false);
            {
                // The nested command finds its document through CurrentDoc, so the partner has to
                // be current while it runs. The inner block ends that before mirroring is switched
                // on again.
                TCurrentDocScope scope(partner);
                CommandManager().ExecuteCommandWithData(kCmdZoom, &mirrored);
            }
            if (Answers<TDataCommandHooks>().setSideBySideMirroring)
                Answers<TDataCommandHooks>().setSideBySideMirroring(true);
        }
    }
    if (Answers<TDataCommandHooks>().storeSideBySideZoom)
        Answers<TDataCommandHooks>().storeSideBySideZoom(doc, doc.zoom, doc.ZoomMode);
    UpdateCommandUI();
}

void ZoomStep(TDoc& doc, const TZoomStepParam& param) {
    StepZoom(doc, param.zoomIn, param.step, param.anchor);
}

// The layout drop-down's pair: the selection's text goes from the source layout to the target one. A place
// outside what the conversion's parameter holds converts nothing; one past the current list is refused there.
void ExecuteEditData(int32_t id, void* data) {
    TDoc* doc = CurrentDoc();
    if (!doc || !data || id != kCmdConvertBetweenGivenLayouts) return;
    const auto& pair = *static_cast<const TLayoutPairParam*>(data);
    // The places are narrowed to uint8_t below. Without this test 256 would become 0 and quietly
    // name another layout.
    const auto fits = [](int32_t place) { return place >= 0 && place <= 0xFF; };
    if (pair.mode != 2 || !fits(pair.source) || !fits(pair.target)) return;
    PrepareChange(*doc);
    const int32_t param =
        LayoutConversionParam(2, static_cast<uint8_t>(pair.source), static_cast<uint8_t>(pair.target));
    RunOperation(*doc, TChangeCaseArgs{.ranges = doc->Selection, .kind = ckLayout, .param = param,
                                       .flags = ccRestoreSelection});
}

void ExecuteViewData(int32_t id, void* data) {
    TDoc* doc = CurrentDoc();
    if (!doc || !data) return;
    PrepareChange(*doc);
    // Nothing checks the type behind data: the caller must pass a TZoomParam for kCmdZoom and a
    // TZoomStepParam for kCmdZoomStep.
    if (id == kCmdZoom) ZoomDocument(*doc, *static_cast<const TZoomParam*>(data));
    if (id == kCmdZoomStep) ZoomStep(*doc, *static_cast<const TZoomStepParam*>(data));
}

// The range registered with this test is bounded by other constants, so the ids that
// ExecuteViewData really knows are named here. A new command needs adding in both places.
bool HandlesViewData(int32_t id) {
    return id == kCmdZoom || id == kCmdZoomStep;
}

// Looks the name up as shown, then as stored, ignoring case.
int FindStyle(TStyleList& styles, const std::string& name) {
    int index = styles.IndexOfDisplayName(name);
    return index >= 0 ? index : styles.IndexOfName(name);
}

// The same by the names' letters: a style read from a file may hold its names in another code page, and a name the
// ANSI code page cannot hold must not find one whose letters were lost to "?".
int FindStyleW(TStyleList& styles, const std::wstring& name) {
    // Two full passes let a shown name on any style win over a stored name on another. Both run
    // from the end, so among equal names the last style is found.
    for (int i = styles.Count() - 1; i >= 0; --i)
        if (CompareTextLocW(styles.GetStyle(i)->WideDisplayName().c_str(), name.c_str()) == 0) return i;
    for (int i = styles.Count() - 1; i >= 0; --i)
        if (CompareTextLocW(styles.GetStyle(i)->WideName().c_str(), name.c_str()) == 0) return i;
    return -1;
}

// A non-empty exactName takes precedence over name. The outcome is one of three: a style found is
// applied, a style found is handed to the format brush, or an unknown name is offered as a new
// style built from the current formatting.
void ApplyStyleByName(TDoc& doc, const std::string& name, const std::wstring& exactName) {
    TStyleList& styles = doc.GetStyles();
    int32_t current = doc.CurParFormat.StyleIndex;
    bool brush = CurrentCommandContext().mouseTool == mtFormatBrush;
    const bool exact = !exactName.empty();
    int index = -1;
    // A blank name with the brush active skips the search and leaves index at -1, which goes on to
    // the brush hook below.
    if (!(brush && name.empty() && !exact)) {
        index = exact ? FindStyleW(styles, exactName) : FindStyle(styles, name);
        // Blank is refused only after the search has failed, and only when no exact name was
        // given.
        if (index < 0 && name.empty() && !exact) {
            MsgBoxInfo("Style name cannot be blank.");
            return;
        }
        if (index < 0) {
            const std::wstring shown = exact ? exactName : CodePageNameToWide(name, kNoCodePage);
            std::wstring question = Utf8ToWide(
                "Style with name \"%s\" is absent from the document style list.\rAdd as new style to the document "
                "style list using the formatting of the selected text?");
            // The name replaces the two characters of the placeholder directly, so a percent sign
            // inside it is not taken as a format here.
            question.replace(question.find(L"%s"), 2, shown);
            if (MsgBoxW(question, mkConfirmation, mbYes | mbNo) != mrYes) return;
            auto info = std::make_unique<TFormatStyleListInfo>();
            // The new style is added to a full copy of the list, so the document's own list stays
            // unchanged until the operation runs. Until the copy is handed to info it belongs to
            // this function, which is why the failure path deletes it.
            auto* copy = new TStyleList(&doc);
            copy->AssignStyles(styles);
            auto* style = new TStyle(copy);
            if (exact)
                style->SetNames(exactName, exactName);
            else
                style->Name = style->DisplayName = name;
            style->CharFormat = doc.CurCharFormat;
            style->ParFormat = doc.CurParFormat;
            // The current style index may lie outside the list. In that case the new style is
            // based on style 0 and has no following style to inherit.
            bool defined = current >= 0 && current < styles.Count();
            style->Base = defined ? current : 0;
            int32_t next = defined ? styles.GetStyle(current)->Next : -1;
            style->Next = next;
            int added = copy->AddStyle(style);
            if (added < 0) {
                delete copy;
                return;
            }
            // Next can point to the style itself only once its index is known, so this comes after
            // AddStyle. If the current style 3 is followed by 3, the new style follows itself; if
            // 3 is followed by 5, the new one keeps 5.
            if (!defined || next < 0 || next == current) style->Next = added;
            StyleManager().IdentifyBuiltInStyles(*copy);
            info->NewStyles = copy;
            info->StyleToApply = added;
            // release hands info over to the operation's arguments, so it must not be used
            // afterwards.
            RunOperation(doc, TChangeStyleListArgs{.info = info.release()});
            // The first identification worked on the copy; this one runs on the document's list as
            // the operation left it.
            StyleManager().IdentifyBuiltInStyles(doc.GetStyles());
            // Set only where a style was added; applying an existing one does not change the list.
            CommandManager().Flags |= cfStyleListChanged;
            return;
        }
    }
    // With the brush active the style is only remembered through the hook, and the document's text
    // stays as it is.
    if (brush) {
        if (Answers<TDataCommandHooks>().setBrushStyle) Answers<TDataCommandHooks>().setBrushStyle(index);
        return;
    }
    auto info = std::make_unique<TFormatStyleListInfo>();
    // Only the index is filled in here, in contrast to the new-style path, which supplies a
    // replacement list too.
    info->StyleToApply = index;
    RunOperation(doc, TChangeStyleListArgs{.info = info.release()});
    StyleManager().IdentifyBuiltInStyles(doc.GetStyles());
}

// Runs of paragraphs with one level and one style are set together; one undoable step for the whole selection.
void ApplyOutlineLevel(TDoc& doc, int32_t level) {
    if (level < 0 || level > 9) return;  // 0..8 heading levels, 9 body text
    const int32_t target = level;
    std::vector<std::pair<int32_t, int32_t>> spans;
    if (doc.Selection && doc.HasSelection()) {
        for (int i = 0; i < doc.Selection->GetCount(); ++i) {
            const TDocRangeRec& range = *doc.Selection->GetRange(i);
            // A range may have been selected backwards, so its paragraph indexes are put in
            // ascending order before the loop walks them.
            spans.emplace_back(std::min(range.StartPos.ParIndex, range.EndPos.ParIndex),
                               std::max(range.StartPos.ParIndex, range.EndPos.ParIndex));
        }
    } else {
        spans.emplace_back(doc.CaretPos.ParIndex, doc.CaretPos.ParIndex);
    }
    RunRecordedChange(doc, {.nameIndex = onFormatParagraph, .keepCaret = true}, [&] {
        for (const auto& [first, last] : spans) {
            int32_t runStart = first;
            // A run ends where the next paragraph differs in level or style. With one style,
            // target 1 and levels 9, 9, 1, 1, 9 in paragraphs 4 to 8, the calls cover 4 to 5 and 8
            // to 8; the run 6 to 7 already has the level.
            for (int32_t p = first; p <= last; ++p) {
                TPar* par = doc.GetPar(p);
                // p == last is tested first, so the paragraph after the span is never fetched,
                // which matters at the end of the document.
                bool runEnds = p == last || doc.GetPar(p + 1)->Format.OutlineLevel != par->Format.OutlineLevel ||
                               doc.GetPar(p + 1)->Format.StyleIndex != par->Format.StyleIndex;
                if (!runEnds) continue;
                // Any stored level outside 0 to 8 counts as body text, so a paragraph holding -1
                // is not touched when the target is 9.
                int32_t own = par->Format.OutlineLevel < 0 || par->Format.OutlineLevel > 8 ? 9 : par->Format.OutlineLevel;
                if (own != target) SetOutlineLevel(doc, runStart, p, target);
                runStart = p + 1;
            }
        }
    });
}

void ExecuteParagraphData(int32_t id, void* data) {
    TDoc* doc = CurrentDoc();
    if (!doc || !data) return;
    PrepareChange(*doc);
    // data must point to a TStyleParam for the style command and to an int32_t for the outline
    // level.
    if (id == kCmdStyle209050) {
        const auto& param = *static_cast<const TStyleParam*>(data);
        ApplyStyleByName(*doc, param.name, param.exactName);
    }
    if (id == kCmdOutlineLevel) ApplyOutlineLevel(*doc, *static_cast<const int32_t*>(data));
}

bool HandlesParagraphData(int32_t id) {
    return id == kCmdStyle209050 || id == kCmdOutlineLevel;
}

// Builds a format record in which kUndefined means that the property is left alone, fills in the
// one property the id names, and sends it to the brush or to the text.
void ExecuteFontData(int32_t id, void* data) {
    TDoc* doc = CurrentDoc();
    if (!doc || !data) return;
    PrepareChange(*doc);
    bool brush = CurrentCommandContext().mouseTool == mtFormatBrush && IsFormatBrushCommand(id);
    TCharFormatRec change;
    // The brush starts from what it already holds, so choosing a size keeps a font chosen before.
    // For text every property starts undefined, so only the named one can take effect.
    if (brush)
        change = FormatBrushState().CharFormat;
    else
        for (int i = 0; i < kCharPropCount; ++i) change[i] = kUndefined;
    switch (id) {
        case kCmdFont: {
            const auto& param = *static_cast<const TFontParam*>(data);
            const bool exact = !param.exactName.empty();
            const bool empty = !exact && param.name.empty();
            // The font value passed in is the starting point for the name: the document's default
            // font for the brush, the current font for text. A brush given an empty name starts
            // undefined.
            int32_t font = brush ? (empty ? kUndefined : doc->DocDefaultCharFormat[cpFont]) : doc->CurCharFormat[cpFont];
            const bool applied = exact ? FontManager().ApplyFontNameW(font, param.exactName, [] {})
                                       : FontManager().ApplyFontName(font, param.name, [] {});
            // A name that could not be applied must not leave the starting font in the record as
            // though it had been chosen.
            if (!applied) font = kUndefined;
            change[cpFont] = font;
            break;
        }
        case kCmdFontSize: change[cpSize] = *static_cast<const int32_t*>(data); break;
        case kCmdFontColorValue:
            // The caller's -1 means no value and is translated to kUndefined; the two underline
            // commands do the same.
            change[cpColor] =
                *static_cast<const int32_t*>(data) == -1 ? kUndefined : *static_cast<const int32_t*>(data);
            break;
        case kCmdUnderlineKind:
            change[cpUnderline] =
                *static_cast<const int32_t*>(data) == -1 ? kUndefined : *static_cast<const int32_t*>(data);
            break;
        case kCmdUnderlineColorValue:
            change[cpUnderlineColor] =
                *static_cast<const int32_t*>(data) == -1 ? kUndefined : *static_cast<const int32_t*>(data);
            break;
        // An id without a case leaves before the brush or the document receives a record.
        default: return;
    }
    if (brush) {
        SetBrushCharFormat(change);
        const TCommandServices& services = Answers<TCommandServices>();
        if (services.requestUIUpdate) services.requestUIUpdate();
        return;
    }
    // A value equal to the current format is dropped: size 24 where the current size is 24 becomes
    // kUndefined. The brush has returned by now, so its record keeps such values.
    for (int i = 0; i < kCharPropCount; ++i)
        if (change[i] == doc->CurCharFormat[i]) change[i] = kUndefined;
    // A font command never carries a language, whatever the record holds.
    change[cpLanguage] = kUndefined;
    TCompoundFragment* target = doc->HasSelection() ? doc->Selection : nullptr;  // nil: the caret
    RunOperation(*doc, TFontFormatArgs{.ranges = target, .format = &change});
}

// Accepts only multiples of 100 between the first and last font command; ids in between are
// refused.
bool HandlesFontData(int32_t id) {
    return id >= kCmdFont && id <= kCmdUnderlineColorValue && id % 100 == 0;
}
}  // namespace

void InstallDataCommands() {
    // Conversion registers a range of a single id and so needs no test function. The other three
    // ranges are wider and each passes one, so that ids without an implementation are not claimed.
    RegisterCommandExecutor({kCmdConvertBetweenGivenLayouts, kCmdConvertBetweenGivenLayouts, ExecuteEditData, nullptr});
    RegisterCommandExecutor({kCmdFirstViewData, kCmdLastViewData, ExecuteViewData, HandlesViewData});
    RegisterCommandExecutor(
        {kCmdFirstParagraphData, kCmdLastParagraphData, ExecuteParagraphData, HandlesParagraphData});
    RegisterCommandExecutor({kCmdFirstFontData, kCmdLastFontData, ExecuteFontData, HandlesFontData});
}
