// The tab manager: interned tab tables and the effective tab stops of a paragraph.
#include "document/formatting/TabTable.h"

#include <algorithm>
#include <cstring>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"

namespace {

// The text edge layout never places a stop beyond: the widest page.
constexpr int32_t kTabLimitBase = 31680;
constexpr int16_t kUndefinedParProp16 = static_cast<int16_t>(0x8000);

std::string KeyOf(const TList& list) {
    std::string key(static_cast<size_t>(list.Count()) * sizeof(int32_t), '\0');
    for (int i = 0; i < list.Count(); ++i) {
        const int32_t v = list.IntAt(i);
        std::memcpy(key.data() + static_cast<size_t>(i) * sizeof v, &v, sizeof v);
    }
    return key;
}

// AddTabStop without its limit on the number of stops (the effective stops of a paragraph may be many more),
// comparing with the first `checked` items only: default stops ascend, so only an explicit one can equal them.
void AddEffectiveStop(TList& list, int32_t value, int checked) {
    for (int i = 0; i < checked; ++i)
        if (list.IntAt(i) == value) return;
    list.AddInt(value);
}

}  // namespace

TTabManager::TTabManager(int maxTableIndex)
    : maxTableIndex_(std::clamp(maxTableIndex, 1, kMaxTableIndex)), working_(new TTabTable) {
    Add(working_);
}

TTabManager::~TTabManager() {
    FreeObjects();
}

// A lookup by content finds the same table a scan from index 1 would: equal lists are never interned twice.
int TTabManager::GetTableIndex(const TList& list) {
    if (list.Count() == 0) return 0;
    std::string key = KeyOf(list);
    const auto found = index_.find(key);
    if (found != index_.end()) return found->second;
    if (IsFull()) {
        ++refused_;
        return 0;
    }
    auto* table = new TTabTable;
    table->Assign(list);
    Add(table);
    const int index = Count() - 1;
    index_.emplace(std::move(key), index);
    return index;
}

const TTabTable* TTabManager::GetTable(int index) const {
    if (index < 1 || index >= Count()) return nullptr;
    return static_cast<const TTabTable*>((*this)[index]);
}

// An undefined right indent (a pending format reaching layout) counts as none.
void TTabManager::BuildParTabStops(const TPar& par) {
    const int32_t defaultTab = par.Doc ? par.Doc->DefaultTab : kStandardDefaultTab;
    const int16_t rightIndent = par.Format.RightIndent == kUndefinedParProp16 ? int16_t{0} : par.Format.RightIndent;
    BuildTabStops(par.Format.TabTable, defaultTab, rightIndent);
}

// The cache is keyed by the limit too: two paragraphs with one tab table but different right indents must not
// share their stops. Default stops stop at the largest packable position, so a huge default tab cannot wrap a
// stop into a small position.
void TTabManager::BuildTabStops(int32_t tabTable, int32_t defaultTab, int32_t rightIndent) {
    const int64_t d = defaultTab > 0 ? defaultTab : kStandardDefaultTab;
    const int32_t limit =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{kTabLimitBase} - rightIndent, INT32_MIN, INT32_MAX));
    if (cacheValid_ && cachedTable_ == tabTable && cachedDefaultTab_ == defaultTab && cachedLimit_ == limit) return;
    cacheValid_ = true;
    cachedTable_ = tabTable;
    cachedDefaultTab_ = defaultTab;
    cachedLimit_ = limit;

    TTabTable& work = *working_;
    work.Clear();
    int64_t p = 0;
    if (const TTabTable* own = GetTable(tabTable)) {
        for (int i = 0; i < own->Count(); ++i) {
            const int32_t value = own->IntAt(i);
            const TTabStop stop = UnpackTabStop(value);
            if (stop.kind == tkBar) continue;
            if (stop.position >= limit && work.Count() > 0) break;
            AddEffectiveStop(work, value, work.Count());
            p = stop.position;
        }
    }
    const int explicitCount = work.Count();
    for (;;) {
        const int64_t next = d * ((p + d) / d);
        if (work.Count() > 0 && next > limit) break;
        if (next > kMaxTabPosition) break;
        AddEffectiveStop(work, PackTabStop(static_cast<int32_t>(next), tkLeft, 0), explicitCount);
        p = next;
    }
}

TTabManager& TabManager() {
    static TTabManager manager;
    return manager;
}
