// "Style": the document's paragraph styles as a tree of base and derived styles or a sorted list, with
// New, Modify, Delete and the description of the chosen style. Everything is done on a working copy; the
// caller hands the record it returns to the document as one undo step.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/FormEx.h"

class TButton;
class TDoc;
class TFormatStyleListInfo;
class TGroupBox;
class TLabel;
class TPanel;
class TRadioButton;
class TStyleList;
class TStyleListEdit;
class TTreeNodeEx;
class TTreeViewEx;

// Bit of the internal option flags: the style list shows a flat list (else the tree).
constexpr uint32_t kStyleListAsListFlag = 0x8000;

// The names of the styles whose nodes of a style tree are open (a node keyed by its style index), the last
// child first; the style list dialog and the Styles pane keep them while the tree is rebuilt.
std::vector<std::string> ExpandedStyleNames(const TTreeNodeEx& root, const TStyleList& styles);

class TEditStyleListForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEditStyleListForm(TComponent* owner);
    ~TEditStyleListForm() override;

    void AfterFormLoad() override;
    void Open(TStyleListEdit& edit);
    void ButtonsClick(TObject* sender) override;
    void Dispatch(TMessage& message) override;

    // The tree's lines, one per shown style, indented by depth (for tests and the description).
    std::vector<std::string> ShownLines() const;
    int32_t Selected() const { return selected_; }
    void Select(int32_t index);
    TTreeViewEx* Tree() const { return tree_; }

    TLabel* StylesLbl = nullptr;
    TPanel* TreePnl = nullptr;  // the tree's frame: the tree itself grows with its lines
    TGroupBox* DescGrp = nullptr;
    TLabel* DescStrLbl = nullptr;
    TGroupBox* ViewGrp = nullptr;
    TRadioButton* TreeBtn = nullptr;
    TRadioButton* ListBtn = nullptr;
    TButton* NewBtn = nullptr;
    TButton* EditBtn = nullptr;
    TButton* DelBtn = nullptr;
    TButton* ImportBtn = nullptr;

private:
    void BuildTree();
    void AddChildren(TTreeNodeEx& parent, int32_t base, int depth);
    void UpdateControls();
    void SaveExpanded();
    void NewStyle();
    // The editor on a copy of the style; its values taken over on OK.
    bool ModifyStyle(int32_t index, uint8_t flags);
    void DeleteStyle();
    // The import dialog on the working copy; the first imported style becomes the selection.
    void ImportStyles();
    void ViewChange(TObject* sender);
    // OK's checks; false keeps the dialog open.
    bool CheckList();

    TStyleListEdit* edit_ = nullptr;
    TTreeViewEx* tree_ = nullptr;  // owned by the form
    int32_t selected_ = -1;
    std::vector<std::string> expanded_;  // internal names of the expanded nodes, while the dialog is open
    int32_t treeLeft_ = 0;
    int32_t treeTop_ = 0;
    bool ready_ = false;
};

// The style list dialog over a working copy of the document's styles, the style styleToApply (-1 none)
// chosen first. Null on Cancel; else the record for eoChangeStyleList (without a working list when nothing
// changed), its style to apply set by Apply.
std::unique_ptr<TFormatStyleListInfo> ShowStyleListDialog(TDoc& doc, int32_t styleToApply);
