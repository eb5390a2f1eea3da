// The style list dialog. It never touches the document: every button works on the working copy, and what the
// dialog returns is the record the caller runs as one undoable change. The tree is rebuilt from the working
// list after every change, so it cannot show a style that is gone or miss a new one.
#include "dialogs/styles/EditStyleListForm.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "dialogs/format/UndefinedValues.h"
#include "dialogs/styles/EditStyleForm.h"
#include "dialogs/styles/ImportStylesForm.h"
#include "dialogs/styles/StyleFormClasses.h"
#include "dialogs/styles/StyleListEdit.h"
#include "dialogs/styles/StyleTreeDrag.h"
#include "document/Doc.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/HelpTopics.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CompareLocale.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/own/Panel.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/TreeViewEx.h"

namespace {

// Shows a working copy of the document's styles as a tree or a flat list and lets the user change
// it. Open connects the form to the TStyleListEdit. The buttons and a drop in the tree change that
// copy, and BuildTree then makes all nodes anew, so selected_ and expanded_ hold what must survive
// a rebuild. OK, Apply and a double click must pass CheckList before the dialog closes.
// ShowStyleListDialog owns the working copy and turns it into the record for the caller.
bool ShowsList() { return (Options().internal.flags & kStyleListAsListFlag) != 0; }

}  // namespace

const TClassInfo& TEditStyleListForm::StaticClass() {
    static const TClassInfo info(
        "TEditStyleListForm", &TStdDlgForm::StaticClass(), FormCreator<TEditStyleListForm>(), {},
        {PublishField<&TEditStyleListForm::StylesLbl>("StylesLbl"),
         PublishField<&TEditStyleListForm::TreePnl>("TreePnl"),
         PublishField<&TEditStyleListForm::DescGrp>("DescGrp"),
         PublishField<&TEditStyleListForm::DescStrLbl>("DescStrLbl"),
         PublishField<&TEditStyleListForm::ViewGrp>("ViewGrp"),
         PublishField<&TEditStyleListForm::TreeBtn>("TreeBtn"),
         PublishField<&TEditStyleListForm::ListBtn>("ListBtn"), PublishField<&TEditStyleListForm::NewBtn>("NewBtn"),
         PublishField<&TEditStyleListForm::EditBtn>("EditBtn"), PublishField<&TEditStyleListForm::DelBtn>("DelBtn"),
         PublishField<&TEditStyleListForm::ImportBtn>("ImportBtn")});
    return info;
}

TEditStyleListForm::TEditStyleListForm(TComponent* owner) : TStdDlgForm(owner) {}

TEditStyleListForm::~TEditStyleListForm() = default;

void TEditStyleListForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    SetHelpContext(kHelpStyleList);
    DlgButtons()->SetButtonIndexes("021");
    DlgButtons()->CreateButtons();
    // Made in code with the form as owner, which frees it, so there is no delete for it here.
    tree_ = new TTreeViewEx(this);
    tree_->SetParent(TreePnl);
    const int32_t inset = ScaleForLargeFont(2);
    // The inset is taken off on both sides: with an inset of 2, a panel 200 wide leaves the tree
    // 196.
    tree_->SetBounds(inset, inset, TreePnl->Width() - 2 * inset, TreePnl->Height() - 2 * inset);
    tree_->MaxHeight = TreePnl->Height() - 2 * inset;
    // The tree gets pointers to the form's scroll fields, so the position is kept outside the
    // tree's nodes.
    tree_->TopLineRef = &treeTop_;
    tree_->HorzOffsetRef = &treeLeft_;
    // No edit box would take the keyboard when the dialog comes up, which leaves it with the form: the tree
    // takes it, whoever opened the dialog, and Tab comes back to it.
    tree_->SetTabStop(true);
    SetActiveControl(tree_);
    tree_->OnSelect = [this](TObject*, TPoint32) {
        selected_ = tree_->SelectedKey;
        UpdateControls();
    };
    // Saved at each toggle, because BuildTree deletes the nodes and their state with them.
    tree_->OnToggle = [this](TObject*) {
        SaveExpanded();
        UpdateControls();
    };
    // A double click counts as Apply.
    tree_->OnDblClick = [this](TObject*) {
        // Setting the modal result here does not go through ButtonsClick, so the check is made by
        // hand. The last clicked button is set as well, since ShowStyleListDialog tells Apply from
        // OK by it.
        if (selected_ < 0 || !CheckList()) return;
        DlgButtons()->SetLastClicked(dbApply);
        SetModalResult(mrOK);
    };
    // A style dropped on another takes it as its base in the working copy; the list view offers no drag.
    EnableStyleTreeDrag(
        *tree_, [this]() -> const TStyleList* { return edit_ && !ShowsList() ? &edit_->Styles() : nullptr; },
        [this](int32_t dragged, int32_t target) {
            edit_->Rebase(dragged, target);
            selected_ = dragged;
            BuildTree();
        });
    NewBtn->OnClick = [this](TObject*) { NewStyle(); };
    EditBtn->OnClick = [this](TObject*) {
        // Without flags a built-in style keeps its name locked.
        if (selected_ >= 0) ModifyStyle(selected_, 0);
    };
    DelBtn->OnClick = [this](TObject*) { DeleteStyle(); };
    ImportBtn->OnClick = [this](TObject*) { ImportStyles(); };
    TreeBtn->OnClick = [this](TObject* s) { ViewChange(s); };
    ListBtn->OnClick = [this](TObject* s) { ViewChange(s); };
}

// Besides the usual messages, answers a registered one that asks where a style's line is. The
// style is named by a global atom in wParam, and the result is a point in the form's client
// coordinates.
void TEditStyleListForm::Dispatch(TMessage& message) {
    static const UINT linePoint = RegisterWindowMessageA(kStyleTreeLinePointMessage);
    // Registration returns 0 when it fails, and then no message may be taken for this one.
    if (linePoint == 0 || message.msg != linePoint) {
        TStdDlgForm::Dispatch(message);
        return;
    }
    // The answer for every failure below: no working copy yet, an unknown atom, or a style without
    // a point in the tree.
    message.result = -1;
    char name[256] = {};
    TPoint32 point{};
    if (!edit_ || !GlobalGetAtomNameA(static_cast<ATOM>(message.wParam), name, sizeof name) ||
        !StyleTreePoint(*tree_, edit_->Styles().IndexOfDisplayName(name), point))
        return;
    // The point is relative to the tree's box, so it goes through screen coordinates to become
    // relative to the form.
    const TPoint32 onForm = ScreenToClient(tree_->Box->ClientToScreen(point));
    // x is in the low word and y in the high word: x 10 and y 20 give 20 * 65536 + 10 = 1310730.
    message.result = MAKELONG(onForm.x, onForm.y);
}

void TEditStyleListForm::Open(TStyleListEdit& edit) {
    edit_ = &edit;
    selected_ = edit.Record().StyleToApply;
    // StyleAt gives null for an index without a style, so a style to apply that does not exist
    // becomes no selection.
    if (!edit.Styles().StyleAt(selected_)) selected_ = -1;
    BuildTree();
    // Set last, so that ViewChange ignores events raised while the form is being filled.
    ready_ = true;
}

void TEditStyleListForm::Select(int32_t index) {
    selected_ = edit_->Styles().StyleAt(index) ? index : -1;
    BuildTree();
}

// Children in the order the user reads their names.
void TEditStyleListForm::AddChildren(TTreeNodeEx& parent, int32_t base, int depth) {
    const TStyleList& styles = edit_->Styles();
    std::vector<std::pair<std::string, int32_t>> rows;
    const bool flat = ShowsList();
    for (int32_t i = 0; i < styles.Count(); ++i) {
        const int32_t own = styles.GetStyle(i)->Base;
        // A base outside the list, or a style based on itself, counts as no base; otherwise the
        // style would not turn up under any node.
        const bool root = own < 0 || own >= styles.Count() || own == i;
        // In the flat view the one call with base -1 takes every style. In the tree, with bases
        // -1, 0 and 2 for styles 0, 1 and 2, the first call takes 0 and 2, and the call for style
        // 0 takes 1.
        if (flat ? base < 0 : (base < 0 ? root : own == base && !root)) rows.emplace_back(styles.GetStyle(i)->DisplayName, i);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return CompareTextLoc(a.first, b.first) < 0; });
    for (const auto& [name, index] : rows) {
        auto* node = new TTreeNodeEx;
        node->NodeKey = index;
        node->NodeText = name;
        // Nodes start closed unless their style was open before. Names are compared because
        // deleting a style can shift the indexes.
        node->Collapsed = std::find(expanded_.begin(), expanded_.end(), styles.GetStyle(index)->Name) ==
                                  expanded_.end()
                              ? 1
                              : 0;
        parent.AddChild(node);
        // A depth past the list's size means a loop of bases: it ends there.
        if (!flat && depth < styles.Count()) AddChildren(*node, index, depth + 1);
    }
}

void TEditStyleListForm::BuildTree() {
    // The nodes were made with new in AddChildren and are deleted before Clear drops the pointers
    // to them.
    for (int i = 0; i < tree_->Root.Count(); ++i) delete tree_->Root.Child(i);
    tree_->Root.Clear();
    AddChildren(tree_->Root, -1, 0);
    tree_->SelectedKey = selected_;
    // Dropping sets a base, which the flat view cannot show, so dragging is on in the tree only.
    tree_->Box->DragEnabled = ShowsList() ? 0 : 1;
    // The selected style may lie under closed nodes, for instance right after a drop; its
    // ancestors are opened so that it can be seen.
    if (TTreeNodeEx* node = TTreeViewEx::FindNode(&tree_->Root, selected_)) TTreeViewEx::ExpandAncestors(node);
    tree_->UpdateView();
    if (selected_ >= 0) tree_->ScrollIntoView(selected_);
    tree_->Invalidate();
    UpdateControls();
}

std::vector<std::string> ExpandedStyleNames(const TTreeNodeEx& root, const TStyleList& styles) {
    std::vector<std::string> expanded;
    // An explicit stack walks the whole tree, closed nodes included, so a node open inside a
    // closed one is remembered too.
    std::vector<const TTreeNodeEx*> stack{&root};
    while (!stack.empty()) {
        const TTreeNodeEx* node = stack.back();
        stack.pop_back();
        for (int i = 0; i < node->Count(); ++i) {
            const TTreeNodeEx* child = node->Child(i);
            // A node without children has nothing to open and is left out, whatever its flag says.
            if (!child->Collapsed && child->Count() > 0)
                if (const TStyle* style = styles.StyleAt(child->NodeKey)) expanded.push_back(style->Name);
            stack.push_back(child);
        }
    }
    return expanded;
}

void TEditStyleListForm::SaveExpanded() {
    expanded_ = ExpandedStyleNames(tree_->Root, edit_->Styles());
}

void TEditStyleListForm::UpdateControls() {
    TReadyGuard filling(ready_);  // checking a view button is no choice of the user's
    // Edit, Delete and Apply all depend on this one lookup, which is null before Open or without a
    // selection.
    const TStyle* style = edit_ ? edit_->Styles().StyleAt(selected_) : nullptr;
    DescStrLbl->SetCaption(style ? style->Describe(true) : std::string());
    TreeBtn->SetChecked(!ShowsList());
    ListBtn->SetChecked(ShowsList());
    EditBtn->SetEnabled(style != nullptr);
    DelBtn->SetEnabled(style != nullptr);
    if (TDlgButton* apply = DlgButtons()->Button(dbApply)) apply->SetEnabled(style != nullptr);
}

std::vector<std::string> TEditStyleListForm::ShownLines() const {
    std::vector<std::string> out;
    std::vector<std::pair<const TTreeNodeEx*, int>> stack;
    // Children are pushed last to first, so they are popped in the order they stand on screen. A
    // node at depth 2 is indented by 4 spaces.
    for (int i = tree_->Root.Count() - 1; i >= 0; --i) stack.emplace_back(tree_->Root.Child(i), 0);
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + node->NodeText);
        // A closed node's own line is already out; only its children are skipped.
        if (node->Collapsed) continue;
        for (int i = node->Count() - 1; i >= 0; --i) stack.emplace_back(node->Child(i), depth + 1);
    }
    return out;
}

void TEditStyleListForm::ViewChange(TObject* sender) {
    // UpdateControls checks the view buttons itself with ready_ cleared, and that must not write
    // the option or start another rebuild.
    if (!ready_) return;
    if (sender == ListBtn)
        Options().internal.flags |= kStyleListAsListFlag;
    else
        Options().internal.flags &= ~kStyleListAsListFlag;
    BuildTree();
}

void TEditStyleListForm::NewStyle() {
    // The style joins the working copy before the editor opens, so that it has an index there. If
    // the user cancels, it is removed again.
    const int32_t index = edit_->AddNewStyle();
    if (index < 0) return;
    if (ModifyStyle(index, kEditStyleNew)) {
        selected_ = index;
    } else {
        edit_->RemoveStyle(index);
    }
    // ModifyStyle has rebuilt the tree with the old selection, and a cancelled style must vanish,
    // so both cases need this rebuild.
    BuildTree();
}

bool TEditStyleListForm::ModifyStyle(int32_t index, uint8_t flags) {
    TStyleList& styles = edit_->Styles();
    const TStyle* style = styles.StyleAt(index);
    if (!style) return false;
    // The editor changes its style at once, so it gets a copy made for the same list. Cancel just
    // drops the copy; TakeEdited is the only step that alters the working list.
    TStyle copy(&styles, *style);
    if (!ShowEditStyleDialog(styles, index, copy, flags, edit_)) return false;
    edit_->TakeEdited(index, copy);
    BuildTree();
    return true;
}

void TEditStyleListForm::ImportStyles() {
    int32_t first = -1;
    if (!ImportStylesInto(*edit_, first)) return;
    // The old selection stays when the import names no valid first style.
    selected_ = edit_->Styles().StyleAt(first) ? first : selected_;
    BuildTree();
}

void TEditStyleListForm::DeleteStyle() {
    // A local is passed, so selected_ changes only when the deletion went through.
    int32_t current = selected_;
    if (current < 0 || !edit_->DeleteStyle(current, false)) return;
    selected_ = current;
    BuildTree();
}

bool TEditStyleListForm::CheckList() {
    const TStyleListCheck check = edit_->Check();
    // Equal names cannot be waved through. The second style is selected and opened with its name
    // free to edit, and the answer is false even if that settles it, so the user has to confirm
    // again.
    if (check.conflict == slcSameName) {
        MsgBoxInfo(check.message);
        Select(check.second);
        ModifyStyle(check.second, kEditStyleNameOpen);
        return false;
    }
    // A shared hot key is only a warning: Ignore lets the dialog close.
    if (check.conflict == slcSameHotKey) return MsgBox(check.message, mkWarning, mbIgnore | mbCancel) == mrIgnore;
    return true;
}

void TEditStyleListForm::ButtonsClick(TObject* sender) {
    auto* button = dynamic_cast<TDlgButton*>(sender);
    // Every dialog button but Cancel is checked, Apply as well as OK.
    if (button && button->Kind() != dbCancel && !CheckList()) {
        SetModalResult(mrNone);
        return;
    }
    TStdDlgForm::ButtonsClick(sender);
}

std::unique_ptr<TFormatStyleListInfo> ShowStyleListDialog(TDoc& doc, int32_t styleToApply) {
    RegisterStyleFormClasses();
    // Declared before the form, which holds a pointer to it, so that the form is destroyed first.
    TStyleListEdit edit(doc, styleToApply);
    std::unique_ptr<TEditStyleListForm> form(NewForm<TEditStyleListForm>(nullptr));
    form->Open(edit);
    if (form->ShowModal() != mrOK) return nullptr;
    const bool applied = form->DlgButtons()->LastClicked() == dbApply;
    // Only Apply, or a double click, names a style to apply; after OK it is -1 and just the list's
    // changes count.
    return edit.Finish(applied ? form->Selected() : -1);
}
