// The Go To window. It keeps no objects of its own between refreshes: every refresh and every move counts them
// again in the active document, so an edit made while the window stays open never leaves it pointing at a
// stale place.
#include "dialogs/navigate/GoToForm.h"

#include <windows.h>

#include <memory>

#include "dialogs/format/UndefinedValues.h"
#include "dialogs/navigate/BookmarkOrder.h"
#include "dialogs/navigate/GoToTargets.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "editing/fields/Bookmarks.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/StringList.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/ValEdit.h"
#include "layout/pagination/Pagination.h"

namespace {

// Holds null until GoToForm fills it, so GoToFormExists can ask without making the window.
std::unique_ptr<TGoToForm>& TheForm() {
    static std::unique_ptr<TGoToForm> form;
    return form;
}

// The kind number itself is stored as the item's object pointer, which must never be dereferenced;
// ObjectKindOf turns it back. The kind thus stays with its item when FillKinds changes which item
// stands at which index.
void* KindObject(int32_t kind) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(kind));
}

int32_t ObjectKindOf(void* object) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(object));
}

}  // namespace

const TClassInfo& TGoToForm::StaticClass() {
    static const TClassInfo info(
        "TGoToForm", &TFloatingNonModalForm::StaticClass(), FormCreator<TGoToForm>(), {},
        {PublishField<&TGoToForm::GoToLbl>("GoToLbl"), PublishField<&TGoToForm::GoToLstBx>("GoToLstBx"),
         PublishField<&TGoToForm::NumLbl>("NumLbl"), PublishField<&TGoToForm::NumUpDnEdt>("NumUpDnEdt"),
         PublishField<&TGoToForm::NameCmbBx>("NameCmbBx"), PublishField<&TGoToForm::SortByLbl>("SortByLbl"),
         PublishField<&TGoToForm::SortByNameRadBtn>("SortByNameRadBtn"),
         PublishField<&TGoToForm::SortByLocatRadBtn>("SortByLocatRadBtn"),
         PublishField<&TGoToForm::PrevBtn>("PrevBtn"), PublishField<&TGoToForm::GoToBtn>("GoToBtn"),
         PublishField<&TGoToForm::CloseBtn>("CloseBtn")});
    return info;
}

TGoToForm::TGoToForm(TComponent* owner) : TFloatingNonModalForm(owner) {
    BottomOffset = 1;
}

// Wires the controls while ready_ is still off, so filling the list and emptying the box cannot
// start a Refresh before set-up is complete.
void TGoToForm::AfterFormLoad() {
    TFloatingNonModalForm::AfterFormLoad();
    {
        TUpdateScope update(GoToLstBx->Items());
        for (int32_t kind = 0; kind < kGoToKindCount; ++kind) GoToLstBx->Items().AddObject(GoToKindItem(kind), KindObject(kind));
    }
    GoToLstBx->SetItemIndex(0);
    NumUpDnEdt->SetNotifyChanges(true);
    NumUpDnEdt->SetText("");
    GoToLstBx->OnClick = [this](TObject*) {
        if (!ready_) return;
        {
            // Without the guard, emptying the box could refresh once through OnChange and again
            // below.
            TReadyGuard guard(ready_);
            NumUpDnEdt->SetText("");
        }
        Refresh();
    };
    NumUpDnEdt->OnChange = [this](TObject*) {
        if (ready_) Refresh();
    };
    const auto sortClick = [this](bool byName) {
        if (!ready_ || byName == BookmarksSortedByName()) return;
        SetBookmarksSortedByName(byName);
        if (TDoc* doc = ShellActiveDoc()) doc->MarkFieldsDirty();
        Refresh();
    };
    SortByNameRadBtn->OnClick = [sortClick](TObject*) { sortClick(true); };
    SortByLocatRadBtn->OnClick = [sortClick](TObject*) { sortClick(false); };
    GoToBtn->OnClick = [this](TObject*) { GoToBtnClick(); };
    PrevBtn->OnClick = [this](TObject*) { PrevBtnClick(); };
    // Only hides: the window keeps its kind and typed number for the next ShowGoToDialog.
    CloseBtn->OnClick = [this](TObject*) { Hide(); };
    // The document may have been edited or switched while another window was active, so coming
    // back recounts.
    OnActivate = [this](TObject*) {
        if (ready_) Refresh();
    };
    ready_ = true;
}

int32_t TGoToForm::ObjectKind() const {
    const int32_t index = GoToLstBx->GetItemIndex();
    return index >= 0 ? ObjectKindOf(GoToLstBx->Items().GetObject(index)) : gkPage;
}

void TGoToForm::SetObjectKind(int32_t kind) {
    {
        // The guard keeps the handlers of the list and the box quiet, leaving one Refresh after
        // both are set.
        TReadyGuard guard(ready_);
        const int found = GoToLstBx->Items().IndexOfObject(KindObject(kind));
        GoToLstBx->SetItemIndex(found >= 0 ? found : 0);
        NumUpDnEdt->SetText("");
    }
    Refresh();
}

std::string TGoToForm::Typed() const {
    return NumUpDnEdt->GetCaption();
}

// Pages only in page layout; the selection stays on its kind while that kind is listed.
void TGoToForm::FillKinds(TDoc& doc) {
    const std::vector<int32_t> kinds = GoToKindsIn(doc.ViewMode);
    TStrings& items = GoToLstBx->Items();
    bool same = items.Count() == static_cast<int>(kinds.size());
    for (int i = 0; same && i < items.Count(); ++i) same = ObjectKindOf(items.GetObject(i)) == kinds[static_cast<size_t>(i)];
    if (same) return;
    // Read before Clear, since the selected item carries the kind.
    const int32_t kind = ObjectKind();
    {
        TUpdateScope update(items);
        items.Clear();
        for (int32_t k : kinds) items.AddObject(GoToKindItem(k), KindObject(k));
    }
    const int found = items.IndexOfObject(KindObject(kind));
    GoToLstBx->SetItemIndex(found >= 0 ? found : 0);
}

// Refilled only when the document's bookmarks differ from the items, so a chosen bookmark stays chosen.
void TGoToForm::FillBookmarks(TDoc& doc) {
    doc.ReindexFields();
    const TStringList& bookmarks = doc.GetBookmarkList();
    TStrings& items = NameCmbBx->Items();
    bool same = items.Count() == bookmarks.Count();
    // Objects are compared place by place, so a change of order alone also refills the list.
    for (int i = 0; same && i < items.Count(); ++i) same = items.GetObject(i) == bookmarks.GetObject(i);
    if (same) return;
    {
        TUpdateScope update(items);
        items.Clear();
        for (int i = 0; i < bookmarks.Count(); ++i) items.AddObject(bookmarks[i], bookmarks.GetObject(i));
    }
    // A refill starts again at the first bookmark; an empty list gets no choice, which
    // GoToBtnClick checks for.
    if (items.Count() > 0) NameCmbBx->SetItemIndex(0);
}

// Counts afresh on each call. Bookmarks have no case here because the name box lists them, so they
// give an empty result with current -1.
TGoToObjects TGoToForm::ObjectsOf(TDoc& doc, int32_t kind) {
    switch (kind) {
        case gkPage: return GoToPages(doc);
        case gkSection: return GoToSections(doc);
        case gkParagraph: return GoToParagraphs(doc);
        case gkLine: return GoToLines(doc);
        case gkFootnote: return GoToNotes(doc, false);
        case gkEndnote: return GoToNotes(doc, true);
        case gkTable: return GoToTables(doc);
        default: return {};
    }
}

// Sets the kinds first, since the selected kind may change with them, then which input is shown,
// then the count and the caret's object, which decide the buttons. It does not test ready_, so it
// also runs inside a caller's guard, as from MoveTo; its own guard stops the handlers of the
// controls it sets from calling it again.
void TGoToForm::Refresh() {
    TDoc* doc = ShellActiveDoc();
    TReadyGuard guard(ready_);
    if (!doc) {
        GoToBtn->SetEnabled(false);
        PrevBtn->SetEnabled(false);
        return;
    }
    FillKinds(*doc);
    const int32_t kind = ObjectKind();
    NumLbl->SetCaption(GoToKindPrompt(kind));
    const bool bookmarks = kind == gkBookmark;
    NameCmbBx->SetVisible(bookmarks);
    SortByLbl->SetVisible(bookmarks);
    SortByNameRadBtn->SetVisible(bookmarks);
    SortByLocatRadBtn->SetVisible(bookmarks);
    NumUpDnEdt->SetVisible(!bookmarks);
    // The prompt's accelerator key must lead to whichever input is visible.
    NumLbl->SetFocusControl(bookmarks ? static_cast<TWinControl*>(NameCmbBx) : NumUpDnEdt);
    SortByNameRadBtn->SetChecked(BookmarksSortedByName());
    SortByLocatRadBtn->SetChecked(!BookmarksSortedByName());
    int32_t count = 0;
    if (bookmarks) {
        FillBookmarks(*doc);
        count = NameCmbBx->Items().Count();
        current_ = NameCmbBx->GetItemIndex();
    } else {
        const TGoToObjects objects = ObjectsOf(*doc, kind);
        current_ = objects.current;
        count = objects.count;
        // Never below 1, matching the range GoToTargetOf names in its refusal when nothing is
        // counted.
        NumUpDnEdt->SetMax(std::max(count, 1));
    }
    const TGoToButtons buttons = GoToButtonStates(kind, bookmarks ? std::string() : Typed(), current_, count);
    GoToBtn->SetCaption(buttons.goCaption);
    GoToBtn->SetEnabled(buttons.goEnabled);
    PrevBtn->SetEnabled(buttons.previousEnabled);
}

// The caret goes there without its own scrolling, then the window scrolls it into view at mid-window.
void TGoToForm::MoveTo(TDoc& doc, const TDocPosRec& pos) {
    {
        // The scope must end before ScrollCaretIntoView, or the flag that holds back caret
        // scrolling would still be set.
        TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
        doc.MoveCaretTo(pos.ParIndex, pos.CharIndex, 0, cpfClearSelection);
    }
    doc.ScrollCaretIntoView(smMidWindow);
    // The caret may now stand in another object, so the buttons need new states. The typed text
    // stays, so "+2" can be pressed again to go two further.
    Refresh();
    if (NumUpDnEdt->Visible() && NumUpDnEdt->CanFocus()) NumUpDnEdt->SetFocus();
}

void TGoToForm::GoToBtnClick() {
    TDoc* doc = ShellActiveDoc();
    if (!doc) return;
    const int32_t kind = ObjectKind();
    if (kind == gkBookmark) {
        if (NameCmbBx->GetItemIndex() < 0) return;
        {
            // Keeps an activation or a change caused by the jump from refreshing half-way; the
            // Refresh below follows once it is over.
            TReadyGuard guard(ready_);
            GoToBookmark(*doc, NameCmbBx->Items()[NameCmbBx->GetItemIndex()], true, nullptr);
            doc->ScrollCaretIntoView(smMidWindow);
        }
        Refresh();
        return;
    }
    const TGoToObjects objects = ObjectsOf(*doc, kind);
    const TGoToTarget target = GoToTargetOf(Typed(), objects.current, objects.count);
    // A bad number is refused here and not by a disabled button: Go stays enabled for typed text
    // unless the document has no such note or table.
    if (!target.valid) {
        if (NumUpDnEdt->CanFocus()) NumUpDnEdt->SetFocus();
        MsgBox(target.refusal, mkWarning, mbOK);
        return;
    }
    TReadyGuard guard(ready_);
    MoveTo(*doc, GoToObjectStart(objects, target.index));
}

void TGoToForm::PrevBtnClick() {
    TDoc* doc = ShellActiveDoc();
    const int32_t kind = ObjectKind();
    if (!doc || kind == gkBookmark) return;
    const TGoToObjects objects = ObjectsOf(*doc, kind);
    // Neither 0, the first object, nor -1, none, has an object before it; with current 2 the move
    // goes to index 1.
    if (objects.current < 1) return;
    TReadyGuard guard(ready_);
    MoveTo(*doc, GoToObjectStart(objects, objects.current - 1));
}

TGoToForm& GoToForm() {
    std::unique_ptr<TGoToForm>& form = TheForm();
    if (!form) {
        RegisterClassList({&TGoToForm::StaticClass(), &TLabel::StaticClass(), &TListBox::StaticClass(),
                           &TUpDownEdit::StaticClass(), &TComboBox::StaticClass(), &TRadioButton::StaticClass(),
                           &TButton::StaticClass()});
        // Made without an owner, so the static pointer alone keeps and frees it.
        form.reset(NewForm<TGoToForm>(nullptr));
    }
    return *form;
}

bool GoToFormExists() {
    return TheForm() != nullptr;
}

// References from an earlier GoToForm call dangle after this; the next call makes a new window.
void FreeGoToForm() {
    TheForm().reset();
}

void ShowGoToDialog(int32_t kind) {
    TGoToForm& form = GoToForm();
    // SetObjectKind refreshes by itself; a negative kind keeps the typed text and the selected
    // kind while its view offers it, so a plain Refresh is enough.
    if (kind >= 0)
        form.SetObjectKind(kind);
    else
        form.Refresh();
    if (form.Visible())
        form.BringToFront();
    else
        form.ShowFloating(true);
    if (form.NumUpDnEdt->Visible() && form.NumUpDnEdt->CanFocus()) form.NumUpDnEdt->SetFocus();
}
