// Filling the state snapshot from the current document and the shell, and keeping it fresh.
#include "commands/state/CommandContext.h"

#include <algorithm>

#include "dialogs/lists/ListPaneCommands.h"
#include "dialogs/panes/SectionsReport.h"

#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "docwindow/panels/DocMap.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/lists/AutoList.h"
#include "document/fields/FieldIndex.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParServices.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "foundation/List.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/format/FormatBrush.h"
#include "editing/undo/UndoHistory.h"
#include "layout/view/DocView.h"
#include "foundation/settings/OptionFlagWords.h"
#include "foundation/settings/Options.h"
#include "tools/clipboard/ClipHistory.h"
#include "tools/find/FindSession.h"
#include "tools/spelling/CaretWord.h"
#include "tools/spelling/SpellingLanguages.h"
#include "tools/spelling/Thesaurus.h"

namespace {
TCommandContext gSnapshot;
const TCommandContext* gOverride = nullptr;

// Moves with every edit, undo step and view change that the rules read.
int32_t ChangeStampOf(const TDoc& doc) {
    uint32_t h = static_cast<uint32_t>(doc.ChangeCounter);
    h = h * 31 + static_cast<uint32_t>(doc.UndoHistory().Index());
    h = h * 31 + static_cast<uint32_t>(doc.UndoHistory().Count());
    h = h * 31 + doc.Modified + (doc.PrintPreview << 1) + (doc.ViewMode << 2) + (doc.Spotlight << 4);
    h = h * 31 + doc.ZoomMode;
    h = h * 31 + static_cast<uint32_t>(doc.zoom);
    h = h * 31 + (doc.EditedHeaderFooter ? 1u : 0u);
    h = h * 31 + doc.View().SplitOn + (doc.View().SplitVertical << 1) + ((doc.View().ActivePane & 1) << 2);
    return static_cast<int32_t>(h);
}

// Moves with the caret, the anchor, the selected ranges and the selected shapes.
int32_t SelectionStampOf(const TDoc& doc) {
    uint32_t h = static_cast<uint32_t>(doc.CaretPos.ParIndex);
    h = h * 31 + static_cast<uint32_t>(doc.CaretPos.CharIndex);
    h = h * 31 + static_cast<uint32_t>(doc.SelAnchor.ParIndex);
    h = h * 31 + static_cast<uint32_t>(doc.SelAnchor.CharIndex);
    h = h * 31 + static_cast<uint32_t>(doc.SelectedShapes.Count());
    if (doc.Selection) {
        int count = doc.Selection->GetCount();
        h = h * 31 + static_cast<uint32_t>(count);
        for (int i = 0; i < count && i < 4; ++i) {
            const TDocRangeRec& r = *doc.Selection->GetRange(i);
            h = h * 31 + static_cast<uint32_t>(r.StartPos.ParIndex);
            h = h * 31 + static_cast<uint32_t>(r.StartPos.CharIndex);
            h = h * 31 + static_cast<uint32_t>(r.EndPos.ParIndex);
            h = h * 31 + static_cast<uint32_t>(r.EndPos.CharIndex);
        }
    }
    return static_cast<int32_t>(h);
}

int gStatePasses = 0;
uint32_t gPassSequence = 0;

uint32_t ReadClipboardSequence() {
    const TCommandServices& services = Answers<TCommandServices>();
    return services.clipboardSequence ? services.clipboardSequence() : 0;
}

uint32_t ClipboardSequence() {
    return gStatePasses > 0 ? gPassSequence : ReadClipboardSequence();
}

// The list states at the caret's paragraph format: the checked states of Bullets, Numbering and Outline list,
// the bullet commands and the level steps. Style-controlled levels need a style that carries the target level.
void FillListState(TDoc& doc, TCommandContext& c) {
    const TParFormatRec& par = doc.CurParFormat;
    const bool listUndefined = par.AutoList == kUndefined;
    const TAutoList* list = listUndefined || par.AutoList == 0 ? nullptr : ObjectOf<TAutoList>(par.AutoList);
    c.parHasList = list != nullptr;
    const bool levelUndefined = par.ListLevel == static_cast<int8_t>(0x80);
    for (int i = 0; i < 3; ++i) c.listCheckState[i] = 0;
    if (listUndefined) {
        for (int i = 0; i < 3; ++i) c.listCheckState[i] = 2;
    } else if (list) {
        c.listCheckState[2] = list->GetListKind() == 2 ? 1 : 0;
        if (levelUndefined) {
            c.listCheckState[0] = c.listCheckState[1] = 2;
        } else {
            c.listCheckState[0] = list->IsBulletLevel(par.ListLevel) ? 1 : 0;
            c.listCheckState[1] = list->IsNumberingLevel(par.ListLevel) ? 1 : 0;
        }
    }
    if (!list || levelUndefined) return;
    const int level = par.ListLevel;
    c.bulletLevel = list->IsBulletLevel(level);
    c.pictureBullet = c.bulletLevel && level >= 0 && level < kListLevelCount && list->Levels[level].PictureBullet;
    const bool styled = par.StyleIndex >= 0 && doc.GetStyles().StyleAt(par.StyleIndex) &&
                        doc.GetStyles().GetStyle(par.StyleIndex)->ParFormat.AutoList == par.AutoList;
    auto levelReason = [&](int target, uint8_t blocked) -> uint8_t {
        if (target < 0 || target > 8) return blocked;
        if (styled && doc.GetStyles().IndexOfListStyle(par.AutoList, target) < 0) return 44;
        return 0;
    };
    c.listPromoteReason = levelReason(level - 1, 42);
    c.listDemoteReason = levelReason(level + 1, 43);
    if (!c.hasLists) c.listPromoteReason = kReasonNoListItemToPromote, c.listDemoteReason = kReasonNoListItemToDemote;
    if (styled) {
        c.listStartNewReason = c.listResumeReason = kReasonStyleControlledList;
        return;
    }
    c.listStartNewReason = kReasonListBeginning;
    c.listResumeReason = kReasonNoListToResume;
    bool numbered = false;
    for (int i = list->UsedLevelCount() - 1; i >= 0 && !numbered; --i) numbered = list->IsNumberingLevel(i);
    if (!numbered) return;
    // The paragraphs of the story before the selection, nearest first: the same list makes "Start new list"
    // possible, another list of the same number formats "Resume previous list".
    const int32_t start = doc.GetSelectionStartPar();
    const int32_t storyFirst = doc.GetStoryFirstPar(doc.GetStoryOfPar(start));
    for (int32_t p = start - 1; p >= storyFirst; --p) {
        const int32_t handle = doc.GetPar(p)->Format.AutoList;
        if (handle == 0 || handle == kUndefined) continue;
        if (handle == par.AutoList) {
            c.listStartNewReason = kReasonNoActiveDocument;
        } else if (c.listResumeReason != kReasonNoActiveDocument) {
            const TAutoList* other = ObjectOf<TAutoList>(handle);
            if (other && SameAutoLists(*other, *list, slOnlyFormats)) c.listResumeReason = kReasonNoActiveDocument;
        }
        if (c.listStartNewReason == kReasonNoActiveDocument && c.listResumeReason == kReasonNoActiveDocument) break;
    }
}

namespace {

// The value the shapes have in common: the first, or -1 once two differ.
void Merge(int32_t& common, int32_t value, bool first) {
    if (first) common = value;
    else if (common != value) common = -1;
}

// The wrap command that a picture's layout answers to.
int32_t WrapCommandOf(const TShapeProps& p) {
    switch (p.LayoutKind) {
        case lkInline: return kCmdFirstPictureWrap;
        case lkSquare: return kCmdFirstPictureWrap + 1;
        case lkTopAndBottom: return kCmdFirstPictureWrap + 2;
        case lkNoWrap: return p.GetProp(spBehindDocument) == 1 ? kCmdFirstPictureWrap + 3 : kCmdFirstPictureWrap + 4;
        case lkTight: return kCmdFirstPictureWrap + 5;
        case lkThrough: return kCmdFirstPictureWrap + 6;
        default: return 0;
    }
}

// One of the nine positions: aligned both ways against the margins; 0 for any other placing.
int32_t PositionCommandOf(const TShapeProps& p) {
    const int32_t h = p.GetProp(spPosH), v = p.GetProp(spPosV);
    if (p.LayoutKind == lkInline || h < 1 || h > 3 || v < 1 || v > 3) return 0;
    if (p.GetProp(spPosRelH) != 0 || p.GetProp(spPosRelV) != 0) return 0;
    return kCmdFirstPicturePosition + (h - 1) * 3 + (v - 1);
}

// The selected pictures' facts the picture commands are enabled and checked by.
void FillPictureFacts(TDoc& doc, TCommandContext& c) {
    TList shapes;
    c.selectedPictures = doc.CollectSelectedShapes(&shapes, nullptr, 1);
    bool first = true;
    for (int i = 0; i < shapes.Count(); ++i) {
        const auto* shape = dynamic_cast<const TShape*>(static_cast<TObject*>(shapes[i]));
        if (shape && shape->IsHorizontalLine()) ++c.selectedHorizontalLines;
        if (!shape || shape->IsHorizontalLine()) continue;
        const TShapeProps& p = *shape->Props;
        const bool floating = p.LayoutKind != lkInline;
        if (floating) ++c.floatingPictures;
        c.ownWrapPolygon = c.ownWrapPolygon || p.HasWrapPolygon();
        Merge(c.wrapCommand, WrapCommandOf(p), first);
        const int32_t relV = p.GetProp(spPosRelV);
        Merge(c.anchorCommand, !floating ? 0 : relV == 2 || relV == 3 ? kCmdMoveWithText : kCmdFixPositionOnPage, first);
        Merge(c.positionCommand, PositionCommandOf(p), first);
        // Counted once per picture and kept on it, not at every refresh.
        if (shape->Picture && shape->Picture->GetKind() != pkNone)
            c.pictureColours = std::max(c.pictureColours, shape->Picture->GetColorCount());
        first = false;
    }
}

}  // namespace

// A bare caret's format is the text's there, read when the caret last moved, unless a typing format was pinned
// over it: only then, or with a selection, is the paragraph scanned up to the caret (on every refill, after
// every keystroke, that scan cost more than the rest of the document's facts together).
int32_t LanguageAtCaret(TDoc& doc) {
    if (!doc.HasSelection() && !doc.GetStateFlag(sfCharFormatPinned)) return doc.CurCharFormat[cpLanguage];
    return doc.GetLanguageAt(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex);
}

void FillFromDocument(TDoc& doc, TCommandContext& c) {
    c.needsSaving = doc.NeedsSaving();
    c.hasFile = !doc.FileName.empty();
    c.isDerodiZori = doc.GetStateFlag(sfDerodiZori);
    c.englishAtCaret = static_cast<LCID32>(LanguageAtCaret(doc) & 0x3FF) == kPrimaryEnglish;
    c.thesaurusInstalled = ThesaurusInstalled();
    c.hasSelection = doc.HasSelection();
    c.singleRange = !c.hasSelection || doc.IsSingleNormalizedRange();
    c.multiPar = doc.CaretPos.ParIndex != doc.SelAnchor.ParIndex;
    c.shapesSelected = doc.SelectedShapes.Count() > 0;
    // Only once the spellchecker is wired in: asking builds the spellcheck service.
    c.misspeltAtCaret = !c.hasSelection && Answers<TSpellcheckServices>().checkSpan && IsWordAtCaretMisspelt(doc);
    // Pictures in line with the text count when the selection holds them, as floating ones selected do.
    FillPictureFacts(doc, c);
    c.docWrapPointsEditing = doc.ActiveShape != nullptr;
    const TListPaneFacts listPane = ListPaneFacts(doc);
    c.listsPane = listPane.pane;
    c.listHighlighted = listPane.highlighted;
    c.listAllSelected = listPane.allSelected;
    c.listIsCaretList = listPane.caretList;
    c.atRowEnd = doc.IsAtRowEnd();
    c.caretRowEnd = doc.IsRowEndPar(doc.CaretPos.ParIndex);
    TStory story = doc.GetSelectionStory();
    c.inNoteStory = story == stFootnotes || story == stEndnotes;
    c.selectionHasNoteEnd = c.hasSelection && doc.SelectionHasNoteEnd();
    c.inTable = doc.SelectionInOneTable();
    c.headerEditing = doc.EditedHeaderFooter != nullptr;
    c.preview = doc.PrintPreview != 0;
    c.viewMode = doc.ViewMode;
    c.zoomMode = doc.ZoomMode;
    c.zoom = doc.zoom;
    c.spotlight = doc.IsSpotlightActive();
    c.split = doc.View().SplitOn != 0;
    c.splitVertical = doc.View().SplitVertical != 0;
    c.undoIndex = doc.UndoHistory().Index();
    c.undoCount = doc.UndoHistory().Count();
    c.pageCount = doc.GetPageCount();
    c.sectionCount = doc.Sections.Count();
    const int32_t caretPar = doc.CaretPos.ParIndex;
    c.caretParEndsSection = caretPar >= 0 && caretPar < doc.GetParCount() && doc.GetPar(caretPar)->GetEndingSection();
    // The section index is read as it stands: rebuilt here, in the middle of a change, it would be settled
    // before the change ends. While it is stale the commands are offered and check again when they run.
    if (!doc.GetStateFlag(sfSectionIndexStale)) {
        const int highlightedSection = HighlightedSectionOf(doc);
        c.sectionHighlighted = highlightedSection >= 0;
        c.highlightedSectionFirst = highlightedSection == 0;
        c.highlightedSectionLast = highlightedSection == c.sectionCount - 1;
    } else {
        c.sectionHighlighted = c.sectionCount > 0;
    }
    c.hasBookmarks = doc.GetBookmarkList().Count() > 0;
    c.hasIndexEntries = doc.IndexEntries.Count() > 0;
    c.hasLockedFragments = doc.GetLockedFields().Count() > 0;
    c.hasLists = doc.AutoLists.Count() > 0;
    c.autoHyphenation = doc.Hyphenation.AutoHyphenate != 0;
    c.charFormat = doc.CurCharFormat;
    c.languageDefined = doc.CurCharFormat[cpLanguage] != kUndefined;
    c.parFormat = doc.CurParFormat;
    FillListState(doc, c);
    c.hyperlinkBackAvailable = doc.HyperlinkHistoryIndex > 0;
    c.hyperlinkForwardAvailable =
        doc.HyperlinkHistoryIndex + 1 < static_cast<int32_t>(doc.HyperlinkHistory.size());
    doc.CollectSelectionFields(255);
    const TSelectionFieldLists& fields = doc.GetSelectionFields();
    c.hyperlinks = fields.hyperlinks.Count();
    c.footnotes = fields.footnotes.Count();
    c.endnotes = fields.endnotes.Count();
    c.tocs = fields.tocs.Count();
    c.indexes = fields.indexes.Count();
    c.dropCaps = fields.dropCaps.Count();
}

// The options the rules read, as the record holds them now.
void FillFromOptions(const TOptions& o, TCommandContext& c) {
    c.viewFlags = CurrentViewFlags(o);
    c.editFlags = CurrentEditFlags(o);
    c.internalFlags = CurrentInternalFlags(o);
    c.spellFlags2 = CurrentSpellFlags(o);
    c.browseObject = o.internal.navObjType;
    c.safeguardMinutes = o.loadSave.autoSave;
    const TViewOptions& v = o.view;
    c.toolbars = v.toolbars;
    c.toolbarStyle = v.toolbarStyle;
    c.toolbarAlign = v.toolbarAlign;
    c.statusBar = v.statusBar;
    c.controlBoard = v.controlBoard;
    c.docBar = v.docBar;
    c.docBarAlign = v.docBarAlign;
    c.cbAlign = v.cbAlign;
    c.docMapLevels = static_cast<uint8_t>(v.docMapLvls);
    c.docMapFontSize = v.docMapFntSize;
    if (TDocMap* map = TheDocMap(); map && map->Visible()) {
        c.docMapShown = true;
        c.docMapListsHeadings = map->Items() && !map->VisibleItems().empty();
        c.docMapCanPromote = map->CanShiftLevels(-1);
        c.docMapCanDemote = map->CanShiftLevels(1);
    }
    c.fsGui = v.fsGui;
    c.hRuler = v.ruler;
    c.vRuler = v.verticalRuler;
    c.scrollBars = v.scrollBars;
    c.cbTabs2 = v.cbTabs2;
    c.disCbTabs = v.disCBTabs;
}

// The clipboard is opened only after it changed; when another program holds it, the cached answer stays and a
// later refresh tries again.
bool ReadClipboardIfChanged(const TCommandServices& services, uint32_t waitMs) {
    TCommandManager& manager = CommandManager();
    if (!(manager.Flags & cfClipboardChanged)) return false;
    bool available = false;
    uint8_t tableKind = 255;
    if (!services.readClipboard) {
        manager.PasteAvailable = false;
        manager.ClipboardTableKind = 255;
        manager.Flags &= ~cfClipboardChanged;
        return true;
    }
    if (services.readClipboard(available, tableKind, waitMs)) {
        manager.PasteAvailable = available;
        manager.ClipboardTableKind = tableKind;
        manager.Flags &= ~cfClipboardChanged;
        return true;
    }
    if (services.requestUIUpdate) services.requestUIUpdate();
    return false;
}
}  // namespace

void FillCommandContext(TCommandContext& context) {
    context = TCommandContext();
    TDoc* doc = CurrentDoc();
    context.doc = doc;
    if (doc) {
        FillFromDocument(*doc, context);
        context.changeStamp = ChangeStampOf(*doc);
        context.selectionStamp = SelectionStampOf(*doc);
    }
    context.clipboardSequence = ClipboardSequence();
    const TCommandServices& services = Answers<TCommandServices>();
    ReadClipboardIfChanged(services, 0);
    context.pasteAvailable = CommandManager().PasteAvailable;
    context.dragOffered = (CommandManager().Flags & cfPasteFromDrop) != 0;
    context.pastingHistoryItem = PastingItem() != nullptr;
    context.clipboardTableKind = CommandManager().ClipboardTableKind;
    context.fontFormatCopied = FormatBrushState().FontCopied;
    context.parFormatCopied = ParFormatClipboard().filled != 0;
    FillFromOptions(Options(), context);
    // The find options are the find session's, whether its window is shown or not.
    const TFindOptions find = FindSession().Options();
    context.findTextFlags = FindSession().optionFlags;
    context.findWholeWords = find.wholeWords;
    context.findExactMatch = find.exactMatch;
    context.findWildcards = find.wildcards;
    if (services.fillContext) services.fillContext(context);
    context.filled = true;
}

// Execution never decides on a stale snapshot: the document, its stamps and the clipboard are compared on every
// query, which costs a few loads against a refill of the whole context.
const TCommandContext& CurrentCommandContext() {
    if (gOverride) return *gOverride;
    TDoc* doc = CurrentDoc();
    bool stale = !gSnapshot.filled || gSnapshot.doc != doc || gSnapshot.clipboardSequence != ClipboardSequence() ||
                 (CommandManager().Flags & cfClipboardChanged);
    if (!stale && doc)
        stale = gSnapshot.changeStamp != ChangeStampOf(*doc) || gSnapshot.selectionStamp != SelectionStampOf(*doc);
    if (stale) FillCommandContext(gSnapshot);
    return gSnapshot;
}

void InvalidateCommandContext() { gSnapshot.filled = false; }

TCommandStatePass::TCommandStatePass() {
    if (gStatePasses++ == 0) gPassSequence = ReadClipboardSequence();
}

TCommandStatePass::~TCommandStatePass() {
    --gStatePasses;
}

void SettleClipboardState(uint32_t waitMs) {
    if (ReadClipboardIfChanged(Answers<TCommandServices>(), waitMs)) InvalidateCommandContext();
}

void SetCommandContextOverride(const TCommandContext* context) { gOverride = context; }
