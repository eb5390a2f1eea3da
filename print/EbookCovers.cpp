// The cover list of the eBook dialog.
#include "print/EbookCovers.h"

#include <windows.h>

#include <algorithm>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "editing/EditOperationArgs.h"
#include "editing/commands/PictureShapes.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/RecordedChange.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/ContentStream.h"
#include "editing/OperationArgs.h"
#include "editing/OperationNames.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "formats/ebook/EbookCover.h"
#include "foundation/Constants.h"
#include "foundation/numbers/Units.h"
#include "foundation/strings/CodePages.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"

namespace {

// Lists the document's pictures that can be an e-book cover, draws their square thumbnails and
// writes the chosen entry back into the document. GetAvailableCovers builds the entries, and
// ApplyEbookCoverChoice later takes the same list with an index into it, comparing that index with
// the entry marked Chosen. Entries hold raw shape pointers and paragraph indexes, so the list fits
// only the document state it was built from. The choice is stored as a bookmark, or for a picture
// file as a new first paragraph, through linked steps of the undo history.
std::unique_ptr<TBitmap> Square(int32_t size) {
    auto square = std::make_unique<TBitmap>();
    square->SetPixelFormat(pf24bit);
    square->SetSize(size, size);
    TCanvas* canvas = square->GetCanvas();
    canvas->Brush().SetColor(kColorWindow);
    canvas->FillRect(TRect{0, 0, size, size});
    return square;
}

// Runs one edit as an operation under the name; linked to the one before when asked. Whether it recorded anything.
template <class Args>
bool RunNamedStep(TDoc& doc, const Args& args, bool linked) {
    TUndoHistory& history = doc.UndoHistory();
    const TOperation* const before = history.Newest();
    history.SetNameOverride(onFormatPicture);
    RunOperation(doc, args);
    history.SetNameOverride(kNoNameOverride);
    TOperation* const made = history.Newest();
    // The same newest operation as before means the edit recorded nothing, so nothing may be
    // linked.
    if (!made || made == before) return false;
    if (linked && before) made->Flags |= ofLinked;
    return true;
}

// The picture file as a new first paragraph: the first style, centred, the picture filling its page at no more
// than its own size. Linked to the step before when asked. Whether it recorded anything.
bool InsertCoverParagraph(TDoc& doc, const std::string& path, int32_t width, int32_t height, bool linked) {
    return RunRecordedChange(doc, {.nameIndex = onFormatPicture, .linked = linked}, [&] {
        TShape* shape = CreatePictureShape(doc, path, pfkDetect, psfSilent);
        if (!shape) return false;
        shape->Props->FitToPage = 1;
        TDocPosRec start{};
        SetDocPos(0, 0, start);
        TMemory parEnd;
        // Character 13 ends a paragraph: inserted at the very start, it becomes an empty paragraph
        // 0 and pushes the old first paragraph to index 1.
        parEnd.AppendByte(13);
        {
            TStateFlagScope noOvertype(doc, sfNoOvertype, true);
            doc.UpdateTypingFormat(start, true);
            doc.InsertText(parEnd, start, 0);
        }
        // Starting from the undefined format, only the style and the alignment are applied to the
        // new paragraph.
        TParFormatRec first = UndefinedParFormat;
        first.StyleIndex = 0;
        first.Alignment = 1;
        TDocRangeRec range{};
        SetDocRange(0, 0, 0, 1, range);
        doc.ApplyParFormat(nullptr, &range, first);
        ScaleShapeToFit(doc, *shape, width, height);
        TPar scratch(nullptr);
        // The anchor character goes in front of the paragraph end, so the paragraph holds exactly
        // two characters, the form GetAvailableCovers looks for.
        scratch.AppendObjectChar(ckAnchoredObject, shape->Handle());
        doc.InsertContent(scratch.Content, start, 0, stMain, 0);
        TPostActions& post = doc.GetPostActions();
        post.CaretPos = TDocPosRec{0, 0, 0, 0};
        post.Selection->Clear();
        return true;
    });
}

void CaretToStart(TDoc& doc) {
    doc.Selection->SetSingleRange(0, 0, 0, 0);
    doc.CaretPos = TDocPosRec{0, 0, 0, kLineToLookUp};
}

}  // namespace

TAvailableCover::TAvailableCover() = default;
TAvailableCover::~TAvailableCover() = default;

void TAvailableCover::MakeThumbnail(int32_t itemSize) {
    if (!Shape) return;
    const TPictureUse use(*Shape->Picture);
    if (!use.Loaded()) return;
    std::unique_ptr<TBitmap> picture;
    try {
        picture = Shape->Picture->GetBitmap();
    } catch (...) {
        // A picture that fails to decode counts as none: the method returns below without touching
        // Thumbnail.
        picture.reset();
    }
    if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return;
    const int32_t side = std::max(1, itemSize - 4);
    const int32_t w = picture->GetWidth(), h = picture->GetHeight();
    // With an item size of 62 the side is 58, so a 200 by 400 picture becomes 29 by 58 and is
    // drawn at (16, 2). The minimum of 1 keeps a very narrow or flat picture from shrinking to
    // zero.
    const int32_t tw = w >= h ? side : std::max(1, MulDiv(w, side, h));
    const int32_t th = w >= h ? std::max(1, MulDiv(h, side, w)) : side;
    picture->SetPixelFormat(pf24bit);
    std::unique_ptr<TBitmap> scaled = picture->CreateScaledCopy(tw, th, false);
    Thumbnail = Square(itemSize);
    Thumbnail->GetCanvas()->Draw((itemSize - tw) / 2, (itemSize - th) / 2, scaled.get());
}

void TAvailableCover::MakeCaptionThumbnail(int32_t itemSize, const std::string& caption) {
    Thumbnail = Square(itemSize);
    TCanvas* canvas = Thumbnail->GetCanvas();
    canvas->Font().SetColor(kColorWindowText);
    RECT box{0, 0, itemSize, itemSize};
    RECT measured = box;
    HDC dc = canvas->RequireHandle();
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, caption.c_str(), -1, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    const int32_t height = measured.bottom - measured.top;
    // DrawText centres vertically only for single lines, so the wrapped height is measured first:
    // 26 in an item of 62 gives a top of 18. A caption taller than the item starts at 0.
    box.top = std::max(0, (itemSize - height) / 2);
    DrawTextA(dc, caption.c_str(), -1, &box, DT_CENTER | DT_WORDBREAK);
}

bool TAvailableCover::LoadFromFile(TDoc& doc, const std::string& path, int32_t itemSize) {
    TShape* shape = CreatePictureShape(doc, path, pfkDetect, psfSilent);
    if (!shape) return false;
    Shape = shape;
    // Nothing thrown while the thumbnail is made may skip the deletion of the temporary shape
    // below; the entry is then kept without a thumbnail.
    try {
        MakeThumbnail(itemSize);
    } catch (...) {
        Thumbnail.reset();
    }
    // The shape was lent to the entry only for MakeThumbnail. From here the entry is known by its
    // FileName and has no anchor.
    Shape = nullptr;
    doc.DeleteShape(shape);
    FileName = path;
    Par = Char = -1;
    return true;
}

int32_t EbookCoverItemSize() {
    return ScaleForLargeFont(66) - 4;
}

TAvailableCovers GetAvailableCovers(TDoc& doc) {
    TAvailableCovers covers;
    int32_t coverPar = -1;
    TShape* const cover = FindEbookCover(doc, &coverPar);
    const int32_t last = doc.GetStoryLastPar(stMain);
    for (int32_t i = 0; i <= last && covers.size() < kMaxOfferedCovers; ++i) {
        const TPar& par = *doc.GetPar(i);
        // Two characters are the anchor and the paragraph end, so the picture stands alone.
        if (par.Format.InTable || par.GetCharCount() != 2) continue;
        auto* shape = dynamic_cast<TShape*>(doc.GetShapeAt(TDocPosRec{i, 0, 0, kLineToLookUp}));
        if (!IsEbookCoverCandidate(shape)) continue;
        auto entry = std::make_unique<TAvailableCover>();
        entry->Shape = shape;
        entry->Par = i;
        entry->Char = 0;
        covers.push_back(std::move(entry));
    }
    if (!cover) return covers;
    const auto found = std::find_if(covers.begin(), covers.end(), [&](const auto& e) { return e->Shape == cover; });
    if (found != covers.end()) {
        (*found)->Chosen = true;
    } else {
        // The loop stops at the limit and skips pictures that fail its tests, so the current cover
        // may be absent; appended here, it can make the list one longer than the limit.
        auto entry = std::make_unique<TAvailableCover>();
        entry->Shape = cover;
        entry->Par = coverPar;
        entry->Char = 0;
        entry->Chosen = true;
        covers.push_back(std::move(entry));
    }
    return covers;
}

bool ApplyEbookCoverChoice(TDoc& doc, const TAvailableCovers& covers, int selected) {
    // No chosen entry leaves -1, the same value as "(None)", so picking "(None)" without a current
    // cover changes nothing.
    int chosen = -1;
    for (size_t i = 0; i < covers.size(); ++i)
        if (covers[i]->Chosen) chosen = static_cast<int>(i);
    if (selected < -1 || selected >= static_cast<int>(covers.size())) return false;
    if (selected == chosen) return false;
    if (doc.EditedHeaderFooter) {
        TDocPosRec back{};
        back.ParIndex = kNoHeaderFooterPosition;
        SwitchHeaderFooterMode(doc, nullptr, 0, back);
    }
    int32_t width = 0, height = 0;
    GetAvailableSize(doc, width, height);
    const bool hasMark = FindEbookCoverBookmark(doc) != nullptr;
    const std::string name = WideToCodePage(kEbookCoverBookmark, 1252);
    bool recorded = false;
    // Whether the deletion was recorded decides the linking of the next step; without it that step
    // must not be tied to an unrelated earlier edit.
    if (hasMark) recorded = RunNamedStep(doc, TDeleteBookmarkArgs{.name = &name}, false);
    if (selected >= 0 && !covers[static_cast<size_t>(selected)]->FileName.empty()) {
        // A file that is no picture inserts nothing.
        const bool inserted =
            InsertCoverParagraph(doc, covers[static_cast<size_t>(selected)]->FileName, width, height, recorded);
        CaretToStart(doc);
        doc.MarkFieldsDirty();
        // Even if the file inserted nothing, a deleted bookmark is a change the caller has to hear
        // about.
        return recorded || inserted;
    }
    if (selected < 0) {
        CaretToStart(doc);
    } else {
        const TAvailableCover& entry = *covers[static_cast<size_t>(selected)];
        // The bookmark arguments carry only a name, so the place comes from the selection: an
        // entry in paragraph 3 selects from character 0 to 1 there.
        doc.Selection->SetSingleRange(entry.Par, entry.Char, entry.Par, entry.Char + 1);
        doc.CaretPos = TDocPosRec{entry.Par, entry.Char + 1, 0, kLineToLookUp};
    }
    RunNamedStep(doc, TInsertBookmarkArgs{.name = &name}, recorded);
    CaretToStart(doc);
    doc.MarkFieldsDirty();
    return true;
}
