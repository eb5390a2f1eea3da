// The entry array behind the string lists: a string pointer and an object per entry, so
// inserting and deleting move 16-byte entries with one block move.
#pragma once
#include <cstring>

#include "foundation/runtime/Heap.h"
#include "foundation/runtime/Invariants.h"

template <class Str>
class TStringEntries {
public:
    TStringEntries() = default;
    ~TStringEntries() { Clear(); }
    TStringEntries(const TStringEntries&) = delete;
    TStringEntries& operator=(const TStringEntries&) = delete;

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    const Str& S(int i) const { return *items_[i].s; }
    Str& S(int i) { return *items_[i].s; }
    void* Obj(int i) const { return items_[i].obj; }
    void SetObj(int i, void* obj) { items_[i].obj = obj; }

    // n below the count is raised to the count.
    void SetCapacity(int n) {
        if (n < count_) n = count_;
        if (n == capacity_) return;
        if (n == 0) {
            MemFree(items_);
            items_ = nullptr;
        } else
            items_ = static_cast<Entry*>(MemRealloc(items_, sizeof(Entry) * n));
        capacity_ = n;
    }

    // The caller has made room (count < capacity).
    void Insert(int i, const Str& s, void* obj) {
        Str* copy = new Str(s);
        std::memmove(items_ + i + 1, items_ + i, sizeof(Entry) * (count_ - i));
        items_[i] = Entry{copy, obj};
        ++count_;
    }

    void Delete(int i) {
        delete items_[i].s;
        std::memmove(items_ + i, items_ + i + 1, sizeof(Entry) * (count_ - i - 1));
        --count_;
    }

    void Move(int from, int to) {
        Entry e = items_[from];
        std::memmove(items_ + from, items_ + from + 1, sizeof(Entry) * (count_ - from - 1));
        std::memmove(items_ + to + 1, items_ + to, sizeof(Entry) * (count_ - 1 - to));
        items_[to] = e;
    }

    void Exchange(int i, int j) {
        Entry t = items_[i];
        items_[i] = items_[j];
        items_[j] = t;
    }

    // New entries hold empty strings and nil objects.
    void SetCount(int n) {
        if (n > capacity_) SetCapacity(n);
        while (count_ > n) delete items_[--count_].s;
        while (count_ < n) items_[count_++] = Entry{new Str(), nullptr};
    }

    void Clear() {
        for (int i = 0; i < count_; ++i) delete items_[i].s;
        count_ = 0;
        SetCapacity(0);
    }

    const char* BrokenInvariant() const {
        if (count_ < 0 || count_ > capacity_) return "TStringEntries: 0 <= count_ <= capacity_";
        if ((capacity_ == 0) != (items_ == nullptr)) return "TStringEntries: capacity_ == 0 <=> no entry block";
        for (int i = 0; i < count_; ++i)
            if (!items_[i].s) return "TStringEntries: every entry below count_ holds a string";
        return nullptr;
    }

private:
    friend struct TInvariantProbe<TStringEntries>;

    struct Entry {
        Str* s;
        void* obj;
    };
    Entry* items_ = nullptr;  // invariant: nil exactly when capacity_ is 0
    int count_ = 0;           // invariant: 0 <= count_ <= capacity_; entries below it hold a string
    int capacity_ = 0;        // entries allocated in items_
};
