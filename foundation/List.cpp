// TList and the list pool.
//
// A list keeps up to four items in the object itself; above that the slots live in a
// heap block that grows in steps (4, 16, then a quarter) and shrinks only when a
// quarter of a capacity above 32 would lie unused, so stack-like use reallocates rarely.
#include "foundation/List.h"

#include <cstring>

#include "foundation/runtime/Heap.h"

namespace {
char gBorrowedMark;  // its address marks a list whose items it does not own
}

TList::~TList() {
    if (OwnsBlock()) MemFree(items_);
}

bool TList::Borrowed() const {
    return capacity_ > 4 && inline_[0] == &gBorrowedMark;
}

void TList::BorrowItems(Item* items, int count) {
    Clear();
    if (count <= 4) {
        SetCount(count);
        if (count) std::memcpy(inline_, items, sizeof(Item) * count);
        return;
    }
    items_ = items;
    capacity_ = count_ = count;
    inline_[0] = &gBorrowedMark;
}

// Capacity below the count would drop items the count still claims.
void TList::SetCapacity(int n) {
    Reallocate(n < count_ ? count_ : n);
}

void TList::Reallocate(int n) {
    const int old = capacity_;
    if (n == old) return;
    const bool borrowed = Borrowed();
    if (borrowed) inline_[0] = nullptr;  // whatever happens next, the list owns its items
    if (n == 0) {
        if (old > 4 && !borrowed) MemFree(items_);
        items_ = inline_;
        capacity_ = 0;
        return;
    }
    if (n <= 4) {
        if (old > 4) {
            Item* block = items_;
            std::memcpy(inline_, block, sizeof(Item) * n);
            if (!borrowed) MemFree(block);
        }
        items_ = inline_;
        capacity_ = n;
        return;
    }
    if (borrowed) {
        Item* block = static_cast<Item*>(MemAlloc(sizeof(Item) * n));
        std::memcpy(block, items_, sizeof(Item) * (count_ < n ? count_ : n));
        items_ = block;
        capacity_ = n;
        return;
    }
    if (old <= 4) {
        Item* block = static_cast<Item*>(MemAlloc(sizeof(Item) * n));
        std::memcpy(block, inline_, sizeof(Item) * old);
        items_ = block;
        capacity_ = n;
        return;
    }
    int target = n;
    if (n > old) {
        int step = old >= 64 ? old + old / 4 : old >= 8 ? old + 16 : old + 4;
        if (step >= n) target = step;
    }
    items_ = static_cast<Item*>(MemRealloc(items_, sizeof(Item) * target));
    capacity_ = target;
}

// Shrinking applies only when the count drops: a growing list keeps the room its last step made.
void TList::SetCount(int n) {
    if (n == count_) return;
    if (n > capacity_ || (n < count_ && capacity_ > 32 && n <= capacity_ - capacity_ / 4)) Reallocate(n);
    count_ = n;
}

int TList::Add(Item p) {
    SetCount(count_ + 1);
    items_[count_ - 1] = p;
    return count_ - 1;
}

void TList::Insert(int i, Item p) {
    const int old = count_;
    SetCount(old + 1);
    std::memmove(items_ + i + 1, items_ + i, sizeof(Item) * (old - i));
    items_[i] = p;
}

void TList::InsertGap(int i, int n) {
    const int old = count_;
    SetCount(old + n);
    std::memmove(items_ + i + n, items_ + i, sizeof(Item) * (old - i));
}

void TList::Delete(int i) {
    std::memmove(items_ + i, items_ + i + 1, sizeof(Item) * (count_ - i - 1));
    SetCount(count_ - 1);
}

void TList::DeleteRange(int i, int n) {
    std::memmove(items_ + i, items_ + i + n, sizeof(Item) * (count_ - i - n));
    SetCount(count_ - n);
}

void TList::Remove(Item p) {
    int i = IndexOf(p);
    if (i >= 0) Delete(i);
}

void TList::Pack() {
    for (int i = count_ - 1; i >= 0; --i)
        if (!items_[i]) Delete(i);
}

void TList::Exchange(int i, int j) {
    Item t = items_[i];
    items_[i] = items_[j];
    items_[j] = t;
}

void TList::Move(int from, int to) {
    Item p = items_[from];
    Delete(from);
    Insert(to, p);
}

void TList::Clear() {
    count_ = 0;
    Reallocate(0);
}

const char* TList::BrokenInvariant() const {
    if (count_ < 0 || count_ > capacity_) return "TList: 0 <= count_ <= capacity_";
    if ((capacity_ <= 4) != (items_ == inline_)) return "TList: capacity_ <= 4 <=> items_ == inline_";
    return nullptr;
}

void TList::Assign(const TList& src) {
    SetCount(src.count_);
    if (src.count_) std::memcpy(items_, src.items_, sizeof(Item) * src.count_);
}

void TList::AddList(const TList& src) {
    if (src.count_ == 0) return;
    const int old = count_;
    const int n = src.count_;  // src may be this list
    SetCount(old + n);
    std::memmove(items_ + old, src.items_, sizeof(Item) * n);
}

void TList::LoadFromBuffer(const void* buf, int bytes) {
    const int n = bytes / 4;
    SetCount(n);
    const auto* values = static_cast<const unsigned char*>(buf);
    for (int i = 0; i < n; ++i) {
        int32_t v;
        std::memcpy(&v, values + 4 * i, 4);
        items_[i] = FromInt(v);
    }
}

// From the last item down, so the highest of several equal items is found.
int TList::IndexOf(Item p) const {
    for (int i = count_ - 1; i >= 0; --i)
        if (items_[i] == p) return i;
    return -1;
}

int TList::FindSortedInt(int32_t v) const {
    int low = 0, high = count_ - 1;
    while (low <= high) {
        int mid = static_cast<int>(static_cast<unsigned>(low + high) >> 1);
        int32_t x = IntAt(mid);
        if (x < v)
            low = mid + 1;
        else if (x > v)
            high = mid - 1;
        else
            return mid;
    }
    return -1;
}

void TList::Sort(TIndexCompare compare) {
    QuickSortRange(0, count_ - 1, compare, [this](int i, int j) { Exchange(i, j); });
}

void TList::SortAsIntegers() {
    Sort([this](int i, int j) {
        int32_t a = IntAt(i), b = IntAt(j);
        return a < b ? -1 : a > b ? 1 : 0;
    });
}

void TList::DeleteAndFree(int i) {
    delete static_cast<TObject*>(items_[i]);
    Delete(i);
}

void TList::FreeMixedObjects() {
    for (int i = count_ - 1; i >= 0; --i) delete static_cast<TObject*>(items_[i]);
    SetCount(0);
}

// Objects have virtual destructors, so one loop serves lists of one class and of many.
void TList::FreeObjects() {
    FreeMixedObjects();
}

void TList::DeleteRangeAndFree(int i, int n) {
    if (n == 0) return;
    for (int k = i + n - 1; k >= i; --k) delete static_cast<TObject*>(items_[k]);
    DeleteRange(i, n);
}

void TList::FreeWithObjects(TList* list) {
    if (!list) return;
    list->FreeObjects();
    delete list;
}

void TList::DeleteBlock(int i) {
    MemFree(items_[i]);
    Delete(i);
}

void TList::FreeBlocks() {
    for (int i = count_ - 1; i >= 0; --i) MemFree(items_[i]);
    SetCount(0);
}

void TList::FreeWithBlocks(TList* list) {
    if (!list) return;
    list->FreeBlocks();
    delete list;
}

void QuickSortRange(int low, int high, TIndexCompare compare, TIndexExchange exchange) {
    for (;;) {
        if (high == low + 1) {
            if (compare(low, high) > 0) exchange(low, high);
            return;
        }
        if (low >= high) return;
        int i = low, j = high;
        int p = low + ((high - low) >> 1);
        do {
            while (compare(i, p) < 0) ++i;
            while (compare(j, p) > 0) --j;
            if (i <= j) {
                if (i != j) {
                    if (i == p)
                        p = j;
                    else if (j == p)
                        p = i;
                    exchange(i, j);
                }
                ++i;
                --j;
            }
        } while (j >= i);
        // The smaller part first, by recursion; the larger one by the loop, which bounds the depth.
        if (j - low < high - i) {
            QuickSortRange(low, j, compare, exchange);
            low = i;
        } else {
            QuickSortRange(i, high, compare, exchange);
            high = j;
        }
    }
}

// ---------------------------------------------------------------- the pool

namespace {

TList* gPoolSlots = nullptr;  // its count is the number of slots, not of parked lists
int gParked = 0;              // the parked lists occupy slots 0 .. gParked - 1

}  // namespace

void InitListPool() {
    if (gPoolSlots) return;
    gPoolSlots = new TList;
    gPoolSlots->SetCount(16384);
    gParked = 0;
}

TList* NewList() {
    if (gParked > 0) {
        TList* list = static_cast<TList*>((*gPoolSlots)[--gParked]);
        list->SetCount(0);
        return list;
    }
    return new TList;
}

void ReleaseList(TList* list) {
    if (HeapAboveCeiling()) {
        delete list;
        return;
    }
    if (list->Capacity() > 8) list->Clear();
    if (!gPoolSlots) InitListPool();
    if (gPoolSlots->Count() <= gParked) gPoolSlots->SetCount(gParked * 2);
    gPoolSlots->At(gParked++) = list;
}

void TrimListPool() {
    if (!gPoolSlots) return;
    for (int i = 0; i < gParked; ++i) delete static_cast<TList*>((*gPoolSlots)[i]);
    gParked = 0;
    gPoolSlots->SetCount(32);
}

int ParkedListCount() {
    return gParked;
}
