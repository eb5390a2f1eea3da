// TTreeViewEx: the nodes, the markup of the visible ones, the clicks on expand boxes and node texts.
#include "framework/themes/ToolbarLook.h"
#include "framework/panels/TreeViewEx.h"

#include <windows.h>

#include <algorithm>

#include "foundation/numbers/Units.h"
#include "framework/panels/ScrollBarEx.h"
#include "framework/panels/HyperBox.h"

namespace {

using namespace HyperCode;

std::wstring Coded(wchar_t code, TColorValue color) {
    return code + std::to_wstring(ResolveColor(color)) + code;
}

// Node texts are 8-bit in the system's code page; the markup is UTF-16. Markup codes inside a text
// would change what follows, so they show as spaces.
std::wstring NodeTextW(const std::string& text) {
    std::wstring out(text.size(), L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                      static_cast<int>(out.size()));
    out.resize(static_cast<size_t>(std::max(n, 0)));
    for (wchar_t& c : out) {
        if (c < 32) c = L' ';
    }
    return out;
}

int32_t VisibleIndexIn(const TTreeNodeEx& node, int32_t key, int32_t& line) {
    for (int i = 0; i < node.Count(); ++i) {
        const TTreeNodeEx* child = node.Child(i);
        if (child->NodeKey == key) return line;
        ++line;
        if (!child->Collapsed) {
            const int32_t found = VisibleIndexIn(*child, key, line);
            if (found >= 0) return found;
        }
    }
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- TTreeNodeEx

TTreeNodeEx::~TTreeNodeEx() {
    for (int i = 0; i < Count(); ++i) delete Child(i);
}

TTreeNodeEx* TTreeNodeEx::AddChild(TTreeNodeEx* child) {
    child->ParentNode = this;
    Add(child);
    return child;
}

// ---------------------------------------------------------------- TTreeViewEx

const TClassInfo& TTreeViewEx::StaticClass() {
    static const TClassInfo info("TTreeViewEx", &TCustomControl::StaticClass(), ClassCreator<TTreeViewEx>());
    return info;
}

TTreeViewEx::TTreeViewEx(TComponent* owner)
    : TCustomControl(owner), HorzBar(new TScrollBarEx(this)), VertBar(new TScrollBarEx(this)), Box(new THyperBox(this)) {
    SetNoErase(true);
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetColor(CurrentToolbarLook().barColor);
    HorzBar->SmallChange = ScaleForLargeFont(10);
    VertBar->Vertical = true;
    for (TScrollBarEx* bar : {HorzBar, VertBar}) {
        bar->SetParent(this);
        bar->SetVisible(false);
    }
    HorzBar->OnChange = [this](TObject*) { HorzChanged(); };
    VertBar->OnChange = [this](TObject*) { VertChanged(); };
    Box->HighlightLinks = 0;
    Box->Framed = 0;
    Box->SetParent(this);
    // The link goes with the layout the click starts; only its identifier is used.
    Box->OnLinkClick = [this](THyperBoxHLink* link, TPoint32 point, bool dbl) { LinkClicked(link->LinkId, point, dbl); };
    Box->WheelTarget = this;
    WheelTarget = VertBar;
}

TTreeViewEx::~TTreeViewEx() = default;

TTreeNodeEx* TTreeViewEx::FindNode(TTreeNodeEx* node, int32_t key) {
    if (!node) return nullptr;
    for (int i = node->Count() - 1; i >= 0; --i) {
        TTreeNodeEx* child = node->Child(i);
        if (child->NodeKey == key) return child;
        if (TTreeNodeEx* found = FindNode(child, key)) return found;
    }
    return nullptr;
}

void TTreeViewEx::ExpandAncestors(TTreeNodeEx* node) {
    for (TTreeNodeEx* p = node ? node->ParentNode : nullptr; p; p = p->ParentNode) p->Collapsed = 0;
}

int32_t TTreeViewEx::VisibleIndexOf(int32_t key) const {
    int32_t line = 0;
    return VisibleIndexIn(Root, key, line);
}

void TTreeViewEx::ScrollIntoView(int32_t key) {
    const int32_t visible = Box->VisibleLines;
    if (!TopLineRef || visible <= 0) return;
    const int32_t line = VisibleIndexOf(key);
    if (line < 0) return;
    if (line < *TopLineRef) {
        *TopLineRef = line;
    } else if (line >= *TopLineRef + visible) {
        *TopLineRef = line - visible + 1;
    }
    UpdateView();
}

bool TTreeViewEx::SelectedBelow(const TTreeNodeEx* node) const {
    if (SelectedKey < 0) return false;
    for (int i = 0; i < node->Count(); ++i) {
        const TTreeNodeEx* child = node->Child(i);
        if (child->NodeKey == SelectedKey || SelectedBelow(child)) return true;
    }
    return false;
}

void TTreeViewEx::AppendNode(std::wstring& out, const TTreeNodeEx* node, int depth, bool& first) const {
    const TToolbarLook look = CurrentToolbarLook();
    if (!first) out += kLineBreak;
    first = false;
    const bool selected = node->NodeKey == SelectedKey;
    if (selected) out += Coded(kBackground, look.selectionBackground) + Coded(kTextColor, look.selectionText);
    for (int d = 0; d < depth; ++d) out += std::wstring{L' ', kIndentCell, L' '};
    out += L' ';
    if (node->Count() > 0) {
        out += MakeLinkMarkup(~node->NodeKey, std::wstring(1, node->Collapsed ? kCollapsed : kExpanded));
    } else {
        out += kIndentCell;
    }
    out += L' ';
    const bool below = SelectedBelow(node);
    if (below) out += kBold + Coded(kTextColor, look.darkRedMark);
    out += MakeLinkMarkup(node->NodeKey, NodeTextW(node->NodeText));
    if (below) out += kBold + Coded(kTextColor, look.text);
    if (selected) out += Coded(kBackground, look.barColor) + Coded(kTextColor, look.text);
    if (node->Collapsed) return;
    for (int i = 0; i < node->Count(); ++i) AppendNode(out, node->Child(i), depth + 1, first);
}

std::wstring TTreeViewEx::BuildMarkup() const {
    std::wstring out;
    bool first = true;
    for (int i = 0; i < Root.Count(); ++i) AppendNode(out, Root.Child(i), 0, first);
    return out;
}

void TTreeViewEx::LinkClicked(int32_t linkId, TPoint32 point, bool doubleClick) {
    if (linkId < 0) {
        if (TTreeNodeEx* node = FindNode(&Root, ~linkId)) {
            node->Collapsed = node->Collapsed ? 0 : 1;
            // A selection hidden by collapsing moves to the node that hid it.
            if (SelectedKey >= 0 && VisibleIndexOf(SelectedKey) < 0) SelectedKey = node->NodeKey;
            if (OnToggle) OnToggle(this);
        }
    } else {
        if (linkId != SelectedKey) {
            SelectedKey = linkId;
            if (OnSelect) OnSelect(this, point);
        }
        if (doubleClick && OnDblClick) OnDblClick(this);
    }
    UpdateView();
    Invalidate();
}

void TTreeViewEx::PaintWindow(HDC dc) {
    RECT client{};
    ::GetClientRect(Handle(), &client);
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(CurrentToolbarLook().stockBrush)));
    RECT inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    HBRUSH brush = CreateSolidBrush(ResolveColor(Color()));
    FillRect(dc, &inside, brush);
    DeleteObject(brush);
}

void TTreeViewEx::HorzChanged() {
    Box->LeftOffset = -HorzBar->Position;
    if (HorzOffsetRef) *HorzOffsetRef = Box->LeftOffset;
    UpdateView();
    Invalidate();
}

void TTreeViewEx::VertChanged() {
    if (TopLineRef) *TopLineRef = VertBar->Position;
    UpdateView();
    Invalidate();
}
