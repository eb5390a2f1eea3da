// TStyleList: adding and copying styles, lookups, base and derived styles, and deletion.
#include "document/styles/StyleList.h"

#include <vector>

#include "document/styles/Style.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"

TStyleList::~TStyleList() {
    FreeObjects();
}

int TStyleList::AddStyle(TStyle* style) {
    if (Count() >= kMaxStyles) {
        delete style;
        return -1;
    }
    style->Owner = this;
    style->ParFormat.StyleIndex = static_cast<int16_t>(Count());
    return Add(style);
}

// The copies are made before the old styles go, so that a list can be given itself.
void TStyleList::AssignStyles(const TStyleList& other) {
    if (&other == this) return;
    std::vector<TStyle*> copies;
    copies.reserve(static_cast<size_t>(other.Count()));
    for (int i = 0; i < other.Count(); ++i) copies.push_back(new TStyle(this, *other.GetStyle(i)));
    FreeObjects();
    for (TStyle* style : copies) AddStyle(style);
}

int TStyleList::IndexOfHotKey(int32_t key) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (GetStyle(i)->HotKey == key) return i;
    return -1;
}

bool TStyleList::IsHotKeyUsed(int32_t key) const {
    return key != 0 && IndexOfHotKey(key) != -1;
}

int TStyleList::IndexOfId(int32_t id) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (GetStyle(i)->BuiltInId == id) return i;
    return -1;
}

int TStyleList::IndexOfName(const std::string& name) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (SameTextLoc(GetStyle(i)->Name, name)) return i;
    return -1;
}

int TStyleList::IndexOfDisplayName(const std::string& name) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (SameTextLoc(GetStyle(i)->DisplayName, name)) return i;
    return -1;
}

std::string TStyleList::DisplayNameOf(int index) const {
    const TStyle* style = StyleAt(index);
    return style ? style->DisplayName : std::string();
}

int TStyleList::IndexOfListStyle(int32_t listHandle, int32_t level) const {
    for (int i = 0; i < Count(); ++i) {
        const TParFormatRec& f = GetStyle(i)->ParFormat;
        if (f.AutoList == listHandle && f.ListLevel == level) return i;
    }
    return -1;
}

// Depth first with an explicit stack: a deep hierarchy from a file cannot exhaust the call stack, and a style
// already appended is not walked again.
void TStyleList::GetDerivedStyles(int index, TList& out, bool recursive) const {
    const int n = Count();
    std::vector<uint8_t> seen(static_cast<size_t>(n), 0);
    if (index >= 0 && index < n) seen[static_cast<size_t>(index)] = 1;
    // Each entry: the style whose derived styles are being listed and the position to continue from.
    std::vector<std::pair<int, int>> stack{{index, 0}};
    while (!stack.empty()) {
        auto& [base, from] = stack.back();
        int found = -1;
        for (int i = from; i < n; ++i) {
            if (GetStyle(i)->Base == base && !seen[static_cast<size_t>(i)]) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            stack.pop_back();
            continue;
        }
        from = found + 1;
        seen[static_cast<size_t>(found)] = 1;
        out.AddInt(found);
        if (recursive) stack.push_back({found, 0});
    }
}

void TStyleList::FillNames(TStrings& strings) const {
    strings.Clear();
    for (int i = 0; i < Count(); ++i) strings.AddObject(GetStyle(i)->DisplayName, TList::FromInt(i));
}

// References are re-pointed before the style goes. A base that still names the deleted style after its
// children took its base (the style was its own base, in corrupt data) becomes -1 rather than naming whichever
// style moves into the freed slot.
void TStyleList::DeleteStyle(int index) {
    if (index < 0 || index >= Count()) return;
    const int32_t deletedBase = GetStyle(index)->Base;
    for (int i = 0; i < Count(); ++i) {
        TStyle* s = GetStyle(i);
        if (i != index && s->Base == index) s->Base = deletedBase;
    }
    for (int i = 0; i < Count(); ++i) {
        if (i == index) continue;
        TStyle* s = GetStyle(i);
        if (s->Base == index)
            s->Base = -1;
        else if (s->Base > index)
            --s->Base;
        const int newIndex = i > index ? i - 1 : i;
        if (s->Next == index)
            s->Next = index == 0 ? newIndex : 0;
        else if (s->Next > index)
            --s->Next;
    }
    DeleteAndFree(index);
    RenumberStyles();
}

void TStyleList::RenumberStyles() {
    for (int i = 0; i < Count(); ++i) {
        GetStyle(i)->ParFormat.StyleIndex = static_cast<int16_t>(i);
        GetStyle(i)->Owner = this;
    }
}

void CollectBaseStyles(const TStyleList& list, int index, TList& out) {
    const TStyle* style = list.StyleAt(index);
    if (!style) return;
    std::vector<uint8_t> seen(static_cast<size_t>(list.Count()), 0);
    seen[static_cast<size_t>(index)] = 1;
    for (int base = style->Base; list.StyleAt(base) && !seen[static_cast<size_t>(base)];
         base = list.GetStyle(base)->Base) {
        seen[static_cast<size_t>(base)] = 1;
        out.AddInt(base);
    }
}
