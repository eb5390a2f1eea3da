// TTreeNodeEx and TTreeViewEx: a tree of keyed nodes with expand boxes and a selected node, shown as
// link markup in a hyperlink box and scrolled by two own scroll bars; it grows with its content up to
// MaxHeight.
//
// Files: TreeViewEx.cpp (nodes, markup, clicks), TreeViewExLayout.cpp (sizing and the bars).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/List.h"
#include "framework/base/CustomControl.h"

class TScrollBarEx;
class THyperBox;

// The list holds the child nodes, which the node owns.
class TTreeNodeEx : public TList {
public:
    TTreeNodeEx() = default;
    ~TTreeNodeEx() override;
    // Appends child, which the node then owns.
    TTreeNodeEx* AddChild(TTreeNodeEx* child);
    TTreeNodeEx* Child(int i) const { return static_cast<TTreeNodeEx*>((*this)[i]); }

    TTreeNodeEx* ParentNode = nullptr;
    std::string NodeText;
    int32_t Collapsed = 0;
    int32_t NodeKey = 0;  // unique in the tree, 0 or positive
};

using TTreeSelectEvent = std::function<void(TObject* tree, TPoint32 point)>;

class TTreeViewEx : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTreeViewEx(TComponent* owner);
    ~TTreeViewEx() override;

    // Rebuilds the markup, lays the lines out, sizes the tree and places the bars.
    void UpdateView();
    // The descendant of node with key: children from the last to the first, each one's subtree
    // right after it; nil when none.
    static TTreeNodeEx* FindNode(TTreeNodeEx* node, int32_t key);
    static void ExpandAncestors(TTreeNodeEx* node);
    // The node's line among the visible nodes, -1 when it is not visible.
    int32_t VisibleIndexOf(int32_t key) const;
    void ScrollIntoView(int32_t key);
    // The markup of the visible nodes, one line each.
    std::wstring BuildMarkup() const;
    // A click on a link of the lines: a negative identifier toggles that node, another selects it.
    void LinkClicked(int32_t linkId, TPoint32 point, bool doubleClick);

    void PaintWindow(HDC dc) override;

    TScrollBarEx* HorzBar;
    TScrollBarEx* VertBar;
    TTreeNodeEx Root;  // invisible
    int32_t SelectedKey = -1;
    THyperBox* Box;  // no link highlighting, no frame
    int32_t* HorzOffsetRef = nullptr;  // the owner's variables, kept across rebuilds; may be nil
    int32_t* TopLineRef = nullptr;
    int32_t MaxHeight = 300;

    TTreeSelectEvent OnSelect;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnToggle;

private:
    bool SelectedBelow(const TTreeNodeEx* node) const;
    void AppendNode(std::wstring& out, const TTreeNodeEx* node, int depth, bool& first) const;
    void HorzChanged();
    void VertChanged();
};
