// The pop-ups' common part: their forms, the keys the document window hands them and their closing. Each form
// is made on first use and only hidden afterwards; the shown flags are the truth the keys go by.
#include "docwindow/TypingPopups.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "docwindow/DocForm.h"
#include "docwindow/TypingPopupForms.h"
#include "document/Doc.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/controls/ListBox.h"
#include "framework/FrameworkMessages.h"
#include "framework/own/Bevel.h"
#include "layout/view/DocView.h"
#include "tools/clips/ClipLibrary.h"

namespace {

std::unique_ptr<TReplaceClipFileNameForm> gClipForm;
std::unique_ptr<TRadedEzavForm> gCompletionForm;
TDocForm* gOwner = nullptr;

// The document window Enter and Esc typed into a list go to: the one the pop-ups serve.
HWND OwnerWindow() {
    return gOwner && gOwner->HandleAllocated() ? static_cast<HWND>(gOwner->Handle()) : nullptr;
}

}  // namespace

TTypingPopupForm::TTypingPopupForm(TComponent* owner) : TShadowedForm(owner) {
    SetBorderStyle(bsNone);
    SetBorderIcons(0);
    SetStayTopmost(true);
    SetColor(kColorInfoBk);
    A = new TBevel(this);
    A->SetParent(this);
    A->SetAlign(alClient);
    A->SetShape(bsFrame);
    LstBx = new TListBox(this);
    LstBx->SetParent(this);
    LstBx->SetStyle(lbOwnerDrawFixed);
    LstBx->SetIntegralHeight(true);
    LstBx->SetNoErase(true);
    LstBx->NoFocusRect = true;
    LstBx->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) { LstBxKeyDown(sender, key, shift); };
    LstBx->OnDblClick = [this](TObject* sender) { LstBxDblClick(sender); };
}

int32_t TTypingPopupForm::VisibleRows() {
    const int32_t item = std::max(1, LstBx->GetItemHeight());
    return std::max(1, (LstBx->Height() - 4) / item);
}

bool TTypingPopupForm::MoveHighlight(uint32_t key) {
    const int32_t count = LstBx->Items().Count();
    if (count == 0) return false;
    const int32_t index = std::max(0, LstBx->GetItemIndex());
    const int32_t rows = VisibleRows();
    int32_t next = index;
    switch (key) {
    case VK_PRIOR: next = std::max(0, index - rows + 1); break;
    case VK_NEXT: next = std::min(count - 1, index + rows - 1); break;
    case VK_UP: next = index > 0 ? index - 1 : count - 1; break;
    case VK_DOWN: next = index < count - 1 ? index + 1 : 0; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    default: return false;
    }
    LstBx->SetItemIndex(next);
    return true;
}

void TTypingPopupForm::LstBxKeyDown(TObject*, uint16_t& key, uint8_t) {
    HWND owner = OwnerWindow();
    if (!owner) return;
    if (key == VK_RETURN) {
        SendMessageA(owner, RM_KEYDOWN, VK_RETURN, 0);
        key = 0;
    } else if (key == VK_ESCAPE) {
        SendMessageA(owner, WM_KEYDOWN, VK_ESCAPE, 0);
        key = 0;
    }
}

void TTypingPopupForm::LstBxDblClick(TObject*) {
    if (HWND owner = OwnerWindow()) SendMessageA(owner, RM_KEYDOWN, VK_RETURN, 0);
}

TReplaceClipFileNameForm* ClipNameForm() {
    if (!gClipForm) gClipForm = std::make_unique<TReplaceClipFileNameForm>(nullptr);
    return gClipForm.get();
}

TRadedEzavForm* RadedEzavForm() {
    if (!gCompletionForm) gCompletionForm = std::make_unique<TRadedEzavForm>(nullptr);
    return gCompletionForm.get();
}

TForm* ClipNamePopupForm() {
    return gClipForm.get();
}
TForm* RadedEzavPopupForm() {
    return gCompletionForm.get();
}

TDocForm* TypingPopupOwner() {
    return gOwner;
}
void SetTypingPopupOwner(TDocForm* form) {
    gOwner = form;
}

void ShowTypingPopupAt(TTypingPopupForm& form, int32_t left, int32_t top, int32_t width, int32_t height) {
    form.SetBounds(left, top, width, height);
    form.SetVisible(true);
    if (form.HandleAllocated())
        SetWindowPos(static_cast<HWND>(form.Handle()), HWND_TOPMOST, left, top, width, height,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void HideTypingPopupForm(TForm& form) {
    HWND focus = GetFocus();
    HWND window = form.HandleAllocated() ? static_cast<HWND>(form.Handle()) : nullptr;
    const bool hadFocus = window && focus && (focus == window || IsChild(window, focus));
    form.SetVisible(false);
    if (!hadFocus) return;
    if (HWND owner = OwnerWindow()) SetFocus(owner);
}

void CaretScreenAnchor(TDocForm& form, int32_t& x, int32_t& y, int32_t& caretHeight) {
    TDoc& doc = *form.Doc;
    doc.UpdateCaretPoint();
    const TDocView& view = doc.View();
    int32_t cx = view.CaretX, cy = view.CaretY + view.CaretSize.Height;
    form.DocToClient(cx, cy);
    POINT p{cx, cy};
    if (form.HandleAllocated()) ClientToScreen(static_cast<HWND>(form.Handle()), &p);
    x = p.x;
    y = p.y;
    caretHeight = view.CaretSize.Height;
}

void CloseTypingPopups() {
    HideClipNamePopup();
    HideRadedEzavPopup();
}

bool TypingPopupNavigate(uint32_t key) {
    if (ClipNamePopupShown()) return ClipNameForm()->MoveHighlight(key);
    if (RadedEzavPopupShown()) {
        TRadedEzavForm& form = *RadedEzavForm();
        if (!form.MoveHighlight(key)) return false;
        const int32_t index = form.LstBx->GetItemIndex();
        if (index >= 0 && index < static_cast<int32_t>(form.Completions.size()))
            RememberChosenCompletion(form.Completions[index]);
        return true;
    }
    return false;
}

bool TypingPopupEnter(TDocForm& form) {
    if (ClipNamePopupShown()) return ClipNamePopupEnter(form);
    return RadedEzavPopupEnter(form);
}

bool TypingPopupEscape(TDocForm& form) {
    if (ClipNamePopupShown()) return ClipNamePopupEscape(form);
    if (!RadedEzavPopupShown()) return false;
    HideRadedEzavPopup();
    return true;
}

// The clip-name pop-up first: while it shows, no completions are looked for.
void RefreshTypingPopups(TDocForm& form, bool autocorrected) {
    if (!form.Doc) return;
    if (Options().misc.clipFlags & clfReplaceClipNames) ShowClipNamePopup(form, nullptr);
    if (ClipNamePopupShown()) return;
    const TTypingPopupServices& services = Answers<TTypingPopupServices>();
    std::vector<std::string> completions;
    int32_t wordStart = 0;
    const bool found = !autocorrected && services.wordCompletions &&
                       services.wordCompletions(*form.Doc, completions, wordStart) && !completions.empty();
    if (found) {
        ShowRadedEzavPopup(form, completions, wordStart);
    } else {
        HideRadedEzavPopup();
    }
}

std::vector<std::string> TypingPopupEntries(bool clipNames, int32_t& highlighted) {
    std::vector<std::string> entries;
    highlighted = -1;
    TTypingPopupForm* form = clipNames ? static_cast<TTypingPopupForm*>(gClipForm.get())
                                       : static_cast<TTypingPopupForm*>(gCompletionForm.get());
    if (!form || !(clipNames ? ClipNamePopupShown() : RadedEzavPopupShown())) return entries;
    for (int i = 0; i < form->LstBx->Items().Count(); ++i) entries.push_back(form->LstBx->Items()[i]);
    highlighted = form->LstBx->GetItemIndex();
    return entries;
}

namespace {
int gKeptDepth = 0;
}

TTypingPopupsKept::TTypingPopupsKept() {
    ++gKeptDepth;
}
TTypingPopupsKept::~TTypingPopupsKept() {
    --gKeptDepth;
}
bool TTypingPopupsKept::Active() {
    return gKeptDepth > 0;
}

void TypingPopupsSelectionChanged() {
    if (!TTypingPopupsKept::Active()) CloseTypingPopups();
}

void TypingPopupsWindowGone(TDocForm& form) {
    if (gOwner != &form) return;
    CloseTypingPopups();
    gOwner = nullptr;
}

void TypingPopupsFocusLost(void* newFocus) {
    HWND to = static_cast<HWND>(newFocus);
    for (TForm* form : {static_cast<TForm*>(gClipForm.get()), static_cast<TForm*>(gCompletionForm.get())})
        if (to && form && form->HandleAllocated() &&
            (to == form->Handle() || IsChild(static_cast<HWND>(form->Handle()), to)))
            return;  // a click into a pop-up's list
    CloseTypingPopups();
}

void FreeTypingPopups() {
    CloseTypingPopups();
    gClipForm.reset();
    gCompletionForm.reset();
    gOwner = nullptr;
}
