// The word-completion pop-up: the completions of the word being typed, in the font at the caret (never below 8
// points), its text lined up under the word's start. Above the caret the list is reversed so that the best
// completion stands next to the caret; Enter replaces the typed beginning by the highlighted completion.
#include <windows.h>

#include <algorithm>

#include "docwindow/DocForm.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/TypingPopupForms.h"
#include "docwindow/TypingPopupPlace.h"
#include "docwindow/TypingPopups.h"
#include "document/Doc.h"
#include "document/fonts/FontManager.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"
#include "framework/controls/ListBox.h"
#include "framework/base/ControlCanvas.h"
#include "graphics/Canvas.h"
#include "graphics/Font.h"

namespace {

constexpr int32_t kSoundCompletionShown = 2190;
constexpr int32_t kMinListPoints = 8;

bool gPopupShown = false;
// The remembered completion outlasts refreshes of the visible list and is cleared when the pop-up
// is hidden; empty means that none has been chosen.
std::string gChosen;

// The typed part of the word on the caret's line, in window pixels.
int32_t TypedWidth(TDoc& doc, int32_t wordStart) {
    // The lookup works on a copy, so the document's caret keeps its own line index.
    TDocPosRec located = doc.CaretPos;
    doc.LocatePosition(located, doc.CaretPos.LineIndex == kLineToLookUp ? 0 : doc.CaretPos.LineIndex);
    TPar* par = doc.GetPar(located.ParIndex);
    if (!par || par->GetLineCount() == 0) return 0;
    TLine* line = par->GetLine(std::clamp(located.LineIndex, 0, par->GetLineCount() - 1));
    const int32_t caretX = line->GetCharX(doc.CaretPos.CharIndex - line->FirstChar);
    // A word begun on an earlier line is measured from the start of the caret's line, which is as
    // far left as its text reaches here.
    const int32_t startX = line->GetCharX(std::max(0, wordStart - line->FirstChar));
    return doc.ScaleByZoomY(caretX - startX);
}

// The list's font: face, character set, bold and italic of the caret's format, its size unzoomed.
void TakeCaretFont(TDoc& doc, TFont& font) {
    TCharFormatRec format{};
    doc.GetCharFormatAtPos(doc.CaretPos, format);
    font.SetName(FontManager().GetFontEntryName(format[cpFont]));
    font.SetCharset(FontManager().RegFontCharset(format[cpFont]));
    int32_t height = doc.FontHeightForSize(format[cpSize]);
    HDC screen = GetDC(nullptr);
    // Points become pixels at the screen's resolution: at 96 dots per inch, 8 points are 10.67,
    // rounded to -11. A caret font of -9 is then replaced by -11, while one of -20 stays.
    const int32_t minHeight = -MulDiv(kMinListPoints, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    if (height > minHeight) height = minHeight;  // heights are negative: nearer 0 is smaller
    font.SetHeight(height);
    uint8_t style = 0;
    if (format[cpBold] > 0) style |= fsBold;
    if (format[cpItalic] > 0) style |= fsItalic;
    font.SetStyle(style);
}

}  // namespace

bool RadedEzavPopupShown() {
    return gPopupShown;
}
const std::string& RadedEzavChosenWord() {
    return gChosen;
}
void RememberChosenCompletion(const std::string& word) {
    gChosen = word;
}

TRadedEzavForm::TRadedEzavForm(TComponent* owner) : TTypingPopupForm(owner) {
    LstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        LstBxDrawItem(index, rect, state);
    };
}

void TRadedEzavForm::LstBxDrawItem(int32_t index, const TRect& r, uint32_t) {
    // Windows can ask an owner-drawn list to draw item -1 when it is empty, and the index must not
    // reach Items then.
    if (index < 0 || index >= LstBx->Items().Count()) return;
    TControlCanvas& canvas = LstBx->Canvas();
    canvas.FillRect(r);
    canvas.TextOut(r.left + 2, r.top, LstBx->Items()[index]);
}

// Serves both the first showing and each refresh while the word grows: it measures the words,
// sizes and places the window, picks the highlight and fills the list. An empty list of
// completions leaves the pop-up as it was.
void ShowRadedEzavPopup(TDocForm& docForm, const std::vector<std::string>& completions, int32_t wordStart) {
    if (!docForm.Doc || completions.empty()) return;
    TDoc& doc = *docForm.Doc;
    SetTypingPopupOwner(&docForm);
    TRadedEzavForm& form = *RadedEzavForm();
    // Read before the window is shown again below; it decides on the sound and is passed on for
    // the horizontal placement.
    const bool wasVisible = gPopupShown && form.Visible();
    TakeCaretFont(doc, form.LstBx->Font());
    TControlCanvas& canvas = form.LstBx->Canvas();
    canvas.Font().Assign(&form.LstBx->Font());
    HDC screenDc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screenDc, form.LstBx->Font().RequireHandle());
    int32_t widest = 0, itemHeight = 0;
    for (const std::string& word : completions) {
        SIZE extent{};
        GetTextExtentPoint32A(screenDc, word.c_str(), static_cast<int>(word.size()), &extent);
        widest = std::max<int32_t>(widest, extent.cx);
        // The words share one font, so the first height serves for the rest.
        if (itemHeight == 0) itemHeight = extent.cy;
    }
    SelectObject(screenDc, old);
    ReleaseDC(nullptr, screenDc);
    // At least 1, because the height is a divisor below.
    itemHeight = std::max(1, itemHeight);

    const TPopupScreen screen = CurrentPopupScreen();
    const int32_t count = static_cast<int32_t>(completions.size());
    int32_t listWidth = widest + 8;
    // Room for a scroll bar is added when the rows exceed a quarter of the screen height: at 1080
    // pixels and 16 per row, 16 rows fit and the 17th adds it.
    if (count > (screen.height / 4) / itemHeight) listWidth += GetSystemMetrics(SM_CXVSCROLL);
    // The list sits at (2, 2) in the form, so 4 more pixels leave a 2-pixel border on each side.
    const int32_t width = listWidth + 4;
    const int32_t listHeight = PopupListHeight(screen, itemHeight, count);
    const int32_t height = listHeight + 4;

    TPopupAnchor anchor;
    CaretScreenAnchor(docForm, anchor.x, anchor.y, anchor.caretHeight);
    // Taken before the form is moved, so that the placement below can tell whether the pop-up
    // stays at the same height.
    const int32_t oldTop = form.Top();
    const bool above = PopupGoesAbove(screen, anchor, height);
    const int32_t top = PopupTop(screen, anchor, height);
    form.Completions = completions;
    int32_t highlight = 0;
    if (above && gChosen.empty()) {
        std::reverse(form.Completions.begin(), form.Completions.end());
        highlight = count - 1;  // the best completion next to the caret
    } else {
        // A remembered word is found again in the new list, so the highlight follows it across
        // refreshes. If it is gone, or none was remembered, the first entry is highlighted.
        const auto it = std::find(form.Completions.begin(), form.Completions.end(), gChosen);
        highlight = it == form.Completions.end() ? 0 : static_cast<int32_t>(it - form.Completions.begin());
    }
    // The word's start and the caret are kept for RadedEzavPopupEnter, which checks them before it
    // replaces anything.
    form.WordStart = wordStart;
    form.Caret = doc.CaretPos;
    form.LstBx->SetItemHeight(itemHeight);
    {
        TStrings& items = form.LstBx->Items();
        TUpdateScope update(items);
        items.Clear();
        for (const std::string& word : form.Completions) items.Add(word);
    }
    form.LstBx->SetBounds(2, 2, listWidth, listHeight);
    // The index refers to the new entries, so it is set after the list has been filled.
    form.LstBx->SetItemIndex(highlight);
    const int32_t left = CompletionPopupLeft(screen, anchor, TypedWidth(doc, wordStart), width, wasVisible,
                                             top == oldTop, form.Left());
    // Sounds on the first appearance, not on refreshes with further letters.
    if (!wasVisible) PlayDocWindowSound(kSoundCompletionShown);
    ShowTypingPopupAt(form, left, top, width, height);
    gPopupShown = true;
}

void HideRadedEzavPopup() {
    if (!gPopupShown) return;
    gPopupShown = false;
    // Forgetting the choice here lets the next word start from its best completion.
    gChosen.clear();
    if (TForm* form = RadedEzavPopupForm()) HideTypingPopupForm(*form);
}

// Enter: the typed beginning of the word is replaced by the highlighted completion.
bool RadedEzavPopupEnter(TDocForm& docForm) {
    // False leaves Enter to the caller; past this point the key is used up, even when no text is
    // replaced.
    if (!gPopupShown || !docForm.Doc) return false;
    TRadedEzavForm& form = *RadedEzavForm();
    const int32_t index = form.LstBx->GetItemIndex();
    TDoc& doc = *docForm.Doc;
    // The caret must still be in the paragraph the list was built for and not before the word's
    // start; otherwise the pop-up merely closes.
    if (index >= 0 && index < static_cast<int32_t>(form.Completions.size()) &&
        doc.CaretPos.ParIndex == form.Caret.ParIndex && form.WordStart <= doc.CaretPos.CharIndex) {
        const std::string& word = form.Completions[index];
        doc.UpdateTypingFormat(doc.CaretPos, false);
        TDocPosRec start{}, end{};
        SetDocPos(doc.CaretPos.ParIndex, form.WordStart, start);
        // The range ends at the present caret, not the one stored with the list. With the word
        // starting at 10 and the caret at 13, characters 10 to 13 give way to the full completion.
        end = doc.CaretPos;
        TMemory text;
        text.AppendBuffer(reinterpret_cast<const uint8_t*>(word.data()), static_cast<int32_t>(word.size()));
        RunOperation(doc, TReplaceRangeArgs{.start = &start, .end = &end, .text = &text});
        doc.AccumulateEditTime();
        PlayDocWindowSound(kSoundAutoCorrect);
    }
    CloseTypingPopups();
    return true;
}
