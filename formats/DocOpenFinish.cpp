// The steps after a successful read: the document's path and file, section settings, the last paragraph, the
// extra stories, the post-load steps in their fixed order, the caret and the view.
#include <windows.h>

#include <cstring>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFileServices.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocOpenInternal.h"
#include "formats/ImportHelpers.h"
#include "formats/PostLoadFixUps.h"
#include "foundation/files/Files.h"
#include "foundation/List.h"

namespace {

// The class byte of a paragraph's last character, or 0 when it has none.
uint8_t LastClass(const TPar* par) {
    const int32_t n = par->GetCharCount();
    return n > 0 ? par->GetCharClass(n - 1) : 0;
}

// Removes the paragraph's last character item (a 7-byte record) and its class byte.
void DropLastCharItem(TPar* par) {
    const int32_t n = par->GetCharCount();
    if (n == 0) return;
    const int32_t offset = par->CharToStreamOffset(n - 1);
    const uint8_t* data = par->Content.Data();
    // An item that starts with a 0 byte is a record, any other a single byte. With one text byte
    // followed by one record there are 2 characters, the last at offset 1, and 7 bytes go.
    const int32_t size = data[offset] == 0 ? kRecordSize : 1;
    par->Content.Delete(offset, size);
    par->Classes.Delete(n - 1, 1);
    par->ContentChanged();
}

void FileSteps(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    if (doc.GetStateFlag(sfFromSafeCopy)) {
        doc.FileName = ctx.SafeCopyName;
        if (doc.FileName.empty()) doc.MakeNewDocumentName(doc.FileName);
    } else {
        doc.FileName = ctx.Options.FileName;
    }
    doc.LoadedFileSize = ctx.Input.InputSize;
    // Must be worked out before RemoveLoadLeftovers, which clears CopyMade.
    const bool fromCopy = ctx.CopyMade && ctx.ReadPath == ctx.CopyPath;
    // In other cases the document keeps its file open after the load. A read-only file, a
    // temporary copy and a file on a removable drive are let go, so that the copy can be deleted
    // and the drive taken out.
    if (ctx.FileOpen && (doc.GetStateFlag(sfReadOnly) || fromCopy || IsRemovableDrive(ctx.ReadPath))) {
        doc.CloseFile();
        ctx.FileOpen = false;
    }
    if (fromCopy) doc.LoadedFileSize = 0;
    // Read before the leftovers are removed, since ReadPath may be the temporary copy deleted just
    // below.
    if (doc.CreatedAt == 0.0) doc.CreatedAt = GetFileCreationTime(ctx.ReadPath);
    ReleaseWordStorage(ctx);
    RemoveLoadLeftovers(ctx);
    // The safe copy's handle moves to HeldFileHandle, so the document holds that file without
    // treating it as its own. FileOpen is cleared because the handle no longer belongs to this
    // load. The document counts as modified, and no undo step stands for a saved state.
    if (doc.GetStateFlag(sfFromSafeCopy)) {
        doc.LoadedFileSize = 0;
        doc.HeldFileName = ctx.Options.FileName;
        doc.HeldFileHandle = doc.FileHandle;
        doc.FileHandle = nullptr;
        ctx.FileOpen = false;
        doc.SetStateFlag(sfHoldsFile, true);
        doc.SetModified(true);
        doc.UndoHistory().ForgetMarker(umSaved);
    }
}

// Mirrored margins, different odd and even pages and the endnote position hold for the whole
// document, so later sections take them from the first. A negative margin in those sections
// becomes 0: -200 is stored as 0.
void SectionSteps(TDoc& doc) {
    if (doc.Sections.Count() == 0) return;
    const auto* first = static_cast<const TSection*>(doc.Sections[0]);
    for (int i = 1; i < doc.Sections.Count(); ++i) {
        auto* s = static_cast<TSection*>(doc.Sections[i]);
        s->PageParams.MirrorMargins = first->PageParams.MirrorMargins;
        s->PageParams.DifferentOddEven = first->PageParams.DifferentOddEven;
        s->EndnoteOptions.Position = first->EndnoteOptions.Position;
        int32_t* margins[4] = {&s->PageParams.LeftMargin, &s->PageParams.RightMargin, &s->PageParams.TopMargin,
                               &s->PageParams.BottomMargin};
        for (int32_t* m : margins)
            if (*m < 0) *m = 0;
    }
}

// Steps 4 and 5: an empty last paragraph joins the one before it; the count of complete paragraphs.
int32_t LastParagraphSteps(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    const int32_t mainCount = doc.StoryParCounts[stMain];
    // An empty paragraph has no characters but may still hold records, so its content is moved and
    // not simply dropped. It must be the last of the main story, with another one before it.
    if (ctx.CurPar && ctx.CurPar->GetCharCount() == 0 && mainCount > 1 && ctx.CurPar->Index == mainCount - 1 &&
        ctx.CurPar->IsInDocument()) {
        TPar* before = doc.GetPar(mainCount - 2);
        // After a section break the empty paragraph stays, as the new section would otherwise have
        // no paragraph.
        if (LastClass(before) != kClassSectionBreak) {
            // Only records: they stay in force at the paragraph's end without adding a character.
            before->Content.AppendMemory(ctx.CurPar->Content);
            before->ContentChanged();
            delete doc.RemovePar(mainCount - 1);
            // The old paragraph has just been deleted, so CurPar must not go on pointing to it.
            ctx.CurPar = before;
        }
    }
    int32_t count = ctx.WordParCount >= 0 ? ctx.WordParCount : doc.StoryParCounts[stMain];
    TPar* last = doc.StoryParCounts[stMain] > 0 ? doc.GetPar(doc.StoryParCounts[stMain] - 1) : nullptr;
    if (!last) return count;
    const uint8_t cls = LastClass(last);
    const bool complete =
        cls == kClassParEnd || cls == kClassRowEnd || (cls == kClassCellEnd && doc.GetStateFlag(sfCellEndCompletes));
    if (!complete) {
        // While cells are filled, the last paragraph gets a paragraph end of its own, in place of
        // a section break if it has one, and is taken out of the table. It then counts as
        // complete, so the count stays.
        if (doc.GetStateFlag(sfFillingCells)) {
            if (cls == kClassSectionBreak) DropLastCharItem(last);
            last->AppendParEnd();
            last->Format.InTable = 0;
        } else if (cls != kClassSectionBreak) {
            --count;
        }
    }
    const TDocFileServices& s = Answers<TDocFileServices>();
    // Without its final paragraph end, inserted text runs on into the paragraph at the target. The
    // class is read again because the step above may have appended an end. The paragraph is no
    // longer complete, so the count drops by one.
    if (s.insertTargetBookmarks && s.insertTargetBookmarks() && !(s.keepFinalMark && s.keepFinalMark()) &&
        ctx.Options.FormatId < ffPlainText && LastClass(last) == kClassParEnd) {
        DropLastCharItem(last);
        --count;
    }
    return count;
}

void AppendExtraStories(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    // For Word binary, the counts and stories are left as the reader set them.
    if (ctx.Options.FormatId == ffWord) return;
    // The main story is what the other three leave: 12 paragraphs with extra counts of 1, 0 and 1
    // give 10. This must be settled before the loop adds more.
    doc.StoryParCounts[stMain] = doc.Pars.Count() - doc.StoryParCounts[1] - doc.StoryParCounts[2] -
                                 doc.StoryParCounts[3];
    for (int story = 1; story <= 3; ++story) {
        TList*& extra = ctx.ExtraStories[story - 1];
        if (!extra) continue;
        for (int i = 0; i < extra->Count(); ++i) doc.AppendPar(static_cast<TPar*>((*extra)[i]), TStory(story));
        // The paragraphs now belong to the document, so only the list is deleted. The cleared
        // pointer keeps the context's destructor from freeing them again.
        delete extra;
        extra = nullptr;
    }
}

void RemoveMarkedFields(TDocOpenContext& ctx) {
    TList* list = ctx.FieldsToRemove;
    if (!list) return;
    for (int i = list->Count() - 1; i >= 0; --i) {
        // Each removal can shift the fields that remain, so their indexes are renewed before every
        // one. Going from the last marked field to the first leaves the earlier entries for later.
        ctx.Doc->ReindexFields();
        ctx.Doc->RemoveField(static_cast<TField*>((*list)[i]));
    }
    ReleaseList(list);
    ctx.FieldsToRemove = nullptr;
}

void PlaceCaret(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    const TDocFileServices& s = Answers<TDocFileServices>();
    if ((s.restoreCaret && s.restoreCaret()) || doc.GetStateFlag(sfDerodiZori)) {
        TDocRangeRec editable{};
        doc.GetEditableTextRange(editable);
        // The stored position may not fit the text as loaded. Paragraph 12 becomes 9 if 9 is the
        // last editable one, and in a paragraph of length 5 the character is held to 0..4. The
        // test against 0 comes last because a length of 0 first gives -1.
        if (ctx.CaretPar < 0) ctx.CaretPar = 0;
        if (ctx.CaretPar > editable.EndPos.ParIndex) ctx.CaretPar = editable.EndPos.ParIndex;
        const int32_t length = ctx.CaretPar < doc.GetParCount() ? doc.GetParLength(ctx.CaretPar) : 1;
        if (ctx.CaretChar > length - 1) ctx.CaretChar = length - 1;
        if (ctx.CaretChar < 0) ctx.CaretChar = 0;
    } else {
        ctx.CaretPar = ctx.CaretChar = 0;
    }
}

void ViewSteps(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    // The caret takes its shape from the typing format: taken where the caret will stand, the caret has the
    // height of the text there from the first paint instead of a sliver until something is typed.
    TDocPosRec at{};
    SetDocPos(ctx.CaretPar, ctx.CaretChar, at);
    doc.UpdateTypingFormat(at, true);
    // Without a view the caret is only stored; list renumbering, zoom and scrolling are skipped.
    if (doc.GetStateFlag(sfHeadless)) {
        doc.SetStateFlag(sfNoView, true);
        doc.CaretPos = TDocPosRec{};
        doc.CaretPos.ParIndex = ctx.CaretPar;
        doc.CaretPos.CharIndex = ctx.CaretChar;
        return;
    }
    doc.SetStateFlag(sfCaretFollowsView, false);
    doc.SetStateFlag(sfFullyPaginated, false);
    // Holds back scrolling and painting while layout and zoom are unsettled. The flags are cleared
    // at the end of the zoom branch; with sfKeepOwnZoom the document leaves with them still set.
    for (uint8_t f : {sfScrollStoreOnly, sfKeepClientSize, sfNoViewRepaint, sfNoView}) doc.SetStateFlag(f, true);
    {
        TStateFlagScope noSpell(doc, sfNoSpellRestart, true);
        TStateFlagScope flag33(doc, sfDirtyMarkingOff, true);
        doc.RenumberLists();
    }
    // The pixel metrics are worked out from the page parameters, so the parameters are brought
    // into range first.
    for (int i = 0; i < doc.Sections.Count(); ++i) ClampPageParams(static_cast<TSection*>(doc.Sections[i])->PageParams);
    doc.UpdateSectionPixelMetrics();
    if (!doc.GetStateFlag(sfKeepOwnZoom)) {
        const TDocFileServices& s = Answers<TDocFileServices>();
        // A positive value is a zoom with mode 0, a negative one names a mode, so -2 gives
        // ZoomMode 2. With 0 the document keeps what it has, for instance from its template.
        const int32_t zoom = s.defaultZoom ? s.defaultZoom() : 0;
        if (zoom > 0) {
            doc.ZoomX = zoom;
            doc.ZoomMode = 0;
        } else if (zoom < 0) {
            doc.ZoomMode = static_cast<uint8_t>(-zoom);
        }
        doc.ApplyZoomSettings(doc.ZoomX, doc.ZoomMode);
        // A caret at the very start is set with scrolling held off; anywhere else the move may
        // scroll to it.
        if (ctx.CaretPar == 0 && ctx.CaretChar == 0) {
            TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
            doc.MoveCaretTo(ctx.CaretPar, ctx.CaretChar, 0, 0);
        } else {
            doc.MoveCaretTo(ctx.CaretPar, ctx.CaretChar, 0, 0);
        }
        for (uint8_t f : {sfReadyB, sfCaretFollowsView, sfReadyA}) doc.SetStateFlag(f, true);
        for (uint8_t f : {sfScrollStoreOnly, sfKeepClientSize, sfNoViewRepaint, sfNoView}) doc.SetStateFlag(f, false);
    }
}

}  // namespace

// The order matters. Stories are complete before paragraphs are counted, marked fields are gone
// before the caret is fitted to the text, and the view comes last because it uses the caret, lists
// and sections the steps before it settled.
void FinishLoad(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    if (ctx.Options.Source == 0) FileSteps(ctx);
    SectionSteps(doc);
    AppendExtraStories(ctx);  // before the count: the main story's own count is settled first
    ctx.Options.ParCount = LastParagraphSteps(ctx);

    ReadPictureBullets(ctx);
    if (ctx.Options.FormatId == ffWord) ReadStateBookmarks(ctx);
    const TDocFileServices& s = Answers<TDocFileServices>();
    if (s.insertTargetBookmarks && s.insertTargetBookmarks()) RenameClashingBookmarks(ctx);
    RemoveMarkedFields(ctx);
    FixUpStyles(ctx);
    const int32_t id = ctx.Options.FormatId;
    // Skipped when the reader already read the list links itself or the document has no lists.
    if ((id == ffRtf || id == ffWord || id == ffEncrypted) && doc.AutoLists.Count() > 0 && !ctx.ListLinksRead)
        MergeImportedLists(ctx);
    FixUpSymbolBullets(ctx);
    LoadLinkedPictures(ctx);
    // A safe copy gives the document the format it records, not the one the copy was read in. The
    // steps here test Options.FormatId, which still names the format read.
    if (doc.GetStateFlag(sfFromSafeCopy) && ctx.SafeCopyFormat != kUndefined) doc.FormatId = ctx.SafeCopyFormat;
    FixUpNoteStyles(ctx);
    PlaceCaret(ctx);
    FixUpShapes(ctx);
    if (doc.GetStateFlag(sfHasTables)) FixUpTables(ctx);
    ViewSteps(ctx);
}
