// The hyperlink dialog. The target's checks and its split into address and bookmark live in
// HyperlinkTargetChecks; the link itself is written by the set-hyperlink operation, which removes the link it
// replaces in the same step, so editing and inserting are each one undo step.
#include "dialogs/insert/HyperlinkForm.h"

#include <memory>

#include "dialogs/insert/HyperlinkTargetChecks.h"
#include "dialogs/navigate/BookmarkForm.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/fields/FieldInstr.h"
#include "editing/EditOperationArgs.h"
#include "editing/fields/Hyperlinks.h"
#include "foundation/CommandIds.h"
#include "foundation/HelpTopics.h"
#include "foundation/strings/CodePages.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/dialogs/CommonDialogs.h"
#include "graphics/GraphicsTypes.h"
#include "layout/pagination/Pagination.h"

namespace {

// Display text only. Wherever the text box is read, placeholder_ is tested first, so this string
// does not become the text of a link.
constexpr wchar_t kPlaceholder[] = L"<<< Current document selection >>>";
constexpr wchar_t kNoteStartChar = 17;  // allowed in a display text

// A selection whose text holds a control character cannot be shown as plain text.
bool ShowableAsText(const std::wstring& text) {
    // A tab, code 9, makes the text unshowable, while the note start character passes. An empty
    // text counts as showable.
    for (wchar_t c : text)
        if (c < 32 && c != kNoteStartChar) return false;
    return true;
}

// A selection that ends past its paragraph's mark loses the mark: a link never holds a paragraph end. A
// selection of the mark alone leaves the caret where it ended.
void KeepParagraphMarkOut(TDoc& doc) {
    // Copied rather than referenced, because the calls below replace the selection it comes from.
    const TDocRangeRec range = *doc.Selection->GetRange(0);
    // The paragraph length includes the mark. In a paragraph of length 6, a range ending at 6 is
    // cut to 5, and one ending at 5 is left alone.
    if (IsDocRangeEmpty(range) || range.EndPos.CharIndex < doc.GetParLength(range.EndPos.ParIndex)) return;
    TDocRangeRec shorter = range;
    --shorter.EndPos.CharIndex;
    if (IsDocRangeEmpty(shorter))
        doc.MoveCaretTo(shorter.EndPos.ParIndex, shorter.EndPos.CharIndex, 0, cpfClearSelection);
    else
        doc.Select(shorter.StartPos.ParIndex, shorter.StartPos.CharIndex, shorter.EndPos.ParIndex,
                   shorter.EndPos.CharIndex);
}

}  // namespace

const TClassInfo& THyperlinkForm::StaticClass() {
    static const TClassInfo info(
        "THyperlinkForm", &TFormatDlgForm::StaticClass(), FormCreator<THyperlinkForm>(), {},
        {PublishField<&THyperlinkForm::TextLbl>("TextLbl"), PublishField<&THyperlinkForm::TextEdt>("TextEdt"),
         PublishField<&THyperlinkForm::TipLbl>("TipLbl"), PublishField<&THyperlinkForm::TipEdt>("TipEdt"),
         PublishField<&THyperlinkForm::URLLbl>("URLLbl"), PublishField<&THyperlinkForm::URLEdt>("URLEdt"),
         PublishField<&THyperlinkForm::NoteLbl>("NoteLbl"), PublishField<&THyperlinkForm::FileBtn>("FileBtn"),
         PublishField<&THyperlinkForm::BookmarkBtn>("BookmarkBtn"), PublishField<&THyperlinkForm::RmvBtn>("RmvBtn")});
    return info;
}

THyperlinkForm::THyperlinkForm(TComponent* owner) : TFormatDlgForm(owner) {}

void THyperlinkForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpHyperlink);
    FileBtn->OnClick = [this](TObject*) { FileClick(); };
    BookmarkBtn->OnClick = [this](TObject*) { BookmarkClick(); };
    RmvBtn->OnClick = [this](TObject*) { DeactivateClick(); };
}

void THyperlinkForm::Open(TDoc& doc, int32_t command) {
    doc_ = &doc;
    // Must be read before anything below selects a link: Restore uses it to tell the user's
    // selection from one made here.
    hadSelection_ = doc.HasSelection();
    const bool singleRange = !doc.HasSelection() || doc.Selection->GetCount() == 1;
    // Brings the field index up to date before the lookups below search for a link.
    doc.ReindexFields();
    if (command == kCmdEditHyperlink) {
        doc.CollectSelectionFields(kAnyFieldType);
        const TList& links = doc.GetSelectionFields().hyperlinks;
        // If the selection touches several links, the first one collected is edited.
        if (links.Count() > 0) link_ = static_cast<TField*>(links[0]);
    } else if (singleRange) {
        // The insert command turns into editing when there is already a link at the place. With
        // several ranges no link is looked for.
        link_ = GetHyperlinkAt(doc, nullptr, ftHyperlink);
    }
    std::wstring address;
    if (link_) {
        TDocRangeRec range;
        // The whole link is selected, so that the text read below is its full text and Apply works
        // on all of it, even if only the caret stood inside.
        if (doc.GetFieldRange(link_, range))
            doc.Select(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex, range.EndPos.CharIndex);
        SetText("Edit Hyperlink");
        const THyperlinkInstr parsed = ParseHyperlinkInstr(link_->Instruction);
        TipEdt->SetTextW(parsed.Tooltip);
        // Joins the two parts as the user would type them: "page.htm" and "top" give
        // "page.htm#top", and a bookmark alone gives "#top". ValidateInputs splits them again.
        address = parsed.Address + (parsed.Bookmark.empty() ? L"" : L"#" + parsed.Bookmark);
        URLEdt->SetTextW(address);
    } else {
        SetText("Insert Hyperlink");
        RmvBtn->SetVisible(false);
        if (singleRange && doc.HasSelection()) KeepParagraphMarkOut(doc);
    }
    if (singleRange && doc.HasSelection()) {
        std::wstring text;
        doc.GetRangeTextW(*doc.Selection->GetRange(0), 0, text);
        if (!text.empty() && !ShowableAsText(text)) {
            placeholder_ = true;
            TextEdt->SetEnabled(false);
            TextEdt->SetColor(kColorBtnFace);
            TextEdt->SetTextW(kPlaceholder);
        } else {
            // A link whose text merely repeats its address shows an empty text box.
            if (link_ && text == address) text.clear();
            TextEdt->SetTextW(text);
        }
    }
    // The starting point for Apply, which compares the final text with it to see whether the user
    // changed anything.
    shownText_ = placeholder_ ? std::wstring() : TextEdt->GetTextW();
    BookmarkBtn->SetEnabled(doc.GetBookmarkList().Count() > 0);
}

void THyperlinkForm::FileClick() {
    TOpenDialog dialog(nullptr);
    dialog.Title = "Link to File";
    dialog.Filter = "All Files (*.*)|*.*";
    dialog.Options = static_cast<TOpenOptions>(OpenOption(ofHideReadOnly) | OpenOption(ofPathMustExist) |
                                               OpenOption(ofFileMustExist));
    if (dialog.Execute()) URLEdt->SetTextW(CodePageToWide(dialog.GetFileName(), DefaultCodePage()));
}

void THyperlinkForm::BookmarkClick() {
    std::string name;
    // Replaces the whole target, including an address already typed, with a link inside the
    // document.
    if (ChooseBookmark(*doc_, name)) URLEdt->SetTextW(L"#" + CodePageToWide(name, DefaultCodePage()));
}

void THyperlinkForm::DeactivateClick() {
    // Closing with mrOK leads to Apply, which tests this flag first and removes the link instead
    // of writing one.
    deactivate_ = true;
    SetModalResult(mrOK);
}

bool THyperlinkForm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    // With the placeholder showing, the check gets a null pointer instead of a text, and
    // displayText_ ends up empty.
    std::wstring text = placeholder_ ? std::wstring() : TextEdt->GetTextW();
    std::wstring address, bookmark;
    switch (CheckHyperlinkTarget(*doc_, URLEdt->GetTextW(), placeholder_ ? nullptr : &text, address, bookmark)) {
        case hcAccept: break;
        case hcChooseBookmark:
            URLEdt->SetFocus();
            BookmarkClick();
            // The dialog stays open even after a bookmark was chosen; the new target is checked at
            // the next OK.
            return false;
        default: URLEdt->SetFocus(); return false;
    }
    // Set only for an accepted target. Apply relies on both values, so it must not write a link
    // before this has succeeded.
    instruction_ = BuildHyperlinkInstr(address, bookmark, TipEdt->GetTextW());
    displayText_ = text;
    return true;
}

void THyperlinkForm::Apply() {
    if (deactivate_) {
        RunOperation(*doc_, TRemoveHyperlinkArgs{});
        return;
    }
    // The linked text keeps its formatting unless the user typed another text for it.
    const bool severalRanges = doc_->HasSelection() && doc_->Selection->GetCount() > 1;
    // Text the user left unchanged is kept, with one exception: for a new link at a bare caret
    // both texts are empty and there is nothing to keep, so displayText_ is passed on. A null
    // displayText tells the operation to keep the text.
    const bool keepText =
        placeholder_ || severalRanges || (displayText_ == shownText_ && (Editing() || !shownText_.empty()));
    RunOperation(*doc_, TSetHyperlinkArgs{.instruction = &instruction_, .displayText = keepText ? nullptr
                                                                                                 : &displayText_});
}

void THyperlinkForm::Restore() {
    // Undoes only a selection that Open made around a link at the caret. The caret then goes to
    // the end of that link, not to its former place.
    if (hadSelection_ || !doc_->HasSelection()) return;
    const TDocPosRec end = doc_->Selection->GetRange(doc_->Selection->GetCount() - 1)->EndPos;
    doc_->MoveCaretTo(end.ParIndex, end.CharIndex, 0, cpfClearSelection);
}

THyperlinkForm* NewHyperlinkForm(TDoc& doc, int32_t command) {
    RegisterClassList({&THyperlinkForm::StaticClass(), &TLabel::StaticClass(), &TEditW::StaticClass(),
                       &TButton::StaticClass()});
    THyperlinkForm* form = NewForm<THyperlinkForm>(nullptr);
    // Open may already change the document's selection, so a caller that drops the form without
    // applying it should call Restore. The caller owns the returned form.
    form->Open(doc, command);
    return form;
}

bool ShowHyperlinkDialog(TDoc& doc, int32_t command) {
    std::unique_ptr<THyperlinkForm> form(NewHyperlinkForm(doc, command));
    if (form->ShowModal() != mrOK) {
        form->Restore();
        return false;
    }
    // Runs after the dialog has closed, with the values that ValidateInputs left in the form.
    form->Apply();
    return true;
}
