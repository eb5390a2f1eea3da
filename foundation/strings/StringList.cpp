// String lists. Searching and sorting run inside the list's own comparison locale, so a
// sorted list of one language's words keeps that language's order.
#include "foundation/strings/StringList.h"

#include <algorithm>
#include <cstring>

#include "foundation/strings/CompareLocale.h"
#include "foundation/runtime/Errors.h"
#include "foundation/streams/SafeFileStream.h"
#include "foundation/streams/Stream.h"

namespace {

// Pushes the list's locale for a scope; a list without one uses the current locale as it is.
class TListLocale {
public:
    // pushed_ records whether a locale was pushed, so the destructor pops exactly what this object
    // pushed. The scope also ends correctly on an early return from a search.
    explicit TListLocale(uint32_t lcid) : pushed_(lcid != 0) {
        if (pushed_) PushCompareLocale(lcid);
    }
    ~TListLocale() {
        if (pushed_) PopCompareLocale();
    }
    // A copy would pop the same locale a second time.
    TListLocale(const TListLocale&) = delete;
    TListLocale& operator=(const TListLocale&) = delete;

private:
    bool pushed_;
};

int ByteCompare(const char* a, const char* b) {
    // strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
    int r = std::strcmp(a, b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Growth of the array lists: a quarter above 64, 16 from 9 to 64, 4 up to 8.
int GrowStep(int capacity) {
    // Starting from an empty list the capacities run 4, 8, 12, 28, 44, 60, 76, 95.
    return capacity > 64 ? capacity / 4 : capacity > 8 ? 16 : 4;
}

// Calls add(line) for each line: CR LF, CR and LF each end one; a zero ends the text; a
// final line break adds no empty line.
template <class Str, class AddFn>
void SplitLines(const Str& text, AddFn add) {
    size_t i = 0, n = text.size();
    // The loop ends as soon as no text is left, so an empty text gives no line at all, while
    // "a\r\n\r\nb" gives "a", an empty line and "b".
    while (i < n && text[i] != 0) {
        size_t start = i;
        while (i < n && text[i] != 0 && text[i] != '\r' && text[i] != '\n') ++i;
        add(text.substr(start, i - start));
        // Skipping a CR and then an LF takes CR LF as one break. Either test alone handles a
        // single CR or LF.
        if (i < n && text[i] == '\r') ++i;
        if (i < n && text[i] == '\n') ++i;
    }
}

}  // namespace

// ---------------------------------------------------------------- TStrings

std::string TStrings::GetTextStr() const {
    const int n = GetCount();
    // Two characters for each break between items; there is none after the last. The sum only
    // sizes the reservation, so the text is built without repeated reallocation.
    size_t total = n > 0 ? 2 * static_cast<size_t>(n - 1) : 0;
    for (int i = 0; i < n; ++i) total += Get(i).size();
    std::string out;
    out.reserve(total);
    for (int i = 0; i < n; ++i) {
        if (i) out += "\r\n";
        out += Get(i);
    }
    return out;
}

// For lists that can only insert and delete. The object is fetched first because Delete removes it
// along with the string; InsertObject then gives it back to the new item. TStringList overrides
// this and assigns the string in place.
void TStrings::Put(int index, const std::string& s) {
    if (s == Get(index)) return;
    void* obj = GetObject(index);
    Delete(index);
    InsertObject(index, s, obj);
}

// These three do nothing by default, so a list that keeps no objects, has no capacity or needs no
// notice of updates can leave them alone. AddObject on such a list just drops the object.
void TStrings::PutObject(int, void*) {}
void TStrings::SetCapacity(int) {}
void TStrings::SetUpdateState(bool) {}

void TStrings::SetTextStr(const std::string& text) {
    // The scope makes the clearing and all the additions one update: SetUpdateState is called once
    // before and once after them, not for each line.
    TUpdateScope update(*this);
    Clear();
    SplitLines(text, [this](const std::string& line) { Add(line); });
}

int TStrings::Add(const std::string& s) {
    int i = GetCount();
    Insert(i, s);
    return i;
}

int TStrings::AddObject(const std::string& s, void* obj) {
    int i = Add(s);
    // The index must come from Add, not from the count: a sorted list may have put the string
    // anywhere.
    PutObject(i, obj);
    return i;
}

void TStrings::AddStrings(const TStrings& other) {
    TUpdateScope update(*this);
    for (int i = 0; i < other.GetCount(); ++i) AddObject(other.Get(i), other.GetObject(i));
}

void TStrings::Exchange(int i, int j) {
    TUpdateScope update(*this);
    // Copies, because Get returns references into the list and the first Put already overwrites
    // item i.
    std::string si = Get(i), sj = Get(j);
    void* oi = GetObject(i);
    void* oj = GetObject(j);
    Put(i, sj);
    PutObject(i, oj);
    Put(j, si);
    PutObject(j, oi);
}

// Pushes no locale itself: IndexOf, Find and Sort do so once around their whole run, and a new
// caller has to do the same. Only Find passes allowOrdinal as true.
int TStrings::CompareItems(const char* a, const char* b, bool allowOrdinal) const {
    if (allowOrdinal && ordinal_) return ByteCompare(a, b);
    return caseSensitive_ ? StrCompareLoc(a, b) : StrCompareTextLoc(a, b);
}

int TStrings::IndexOf(const std::string& s) const {
    TListLocale scope(locale_);
    // A linear scan, so it needs no order and returns the first of several equal items.
    for (int i = 0; i < GetCount(); ++i)
        if (CompareItems(Get(i).c_str(), s.c_str(), false) == 0) return i;
    return -1;
}

void TStrings::LoadFromFile(const std::string& name) {
    TFileStream f(name, 0x40);
    LoadFromStream(f);
}

// A stream shorter than it claims to be is an error; the list keeps what it had.
void TStrings::LoadFromStream(TStream& stream) {
    TUpdateScope update(*this);
    // Only the part from the current position on is loaded, so a caller may read a header from the
    // stream first.
    int64_t n = stream.TotalSize() - stream.CurrentPosition();
    if (n > INT32_MAX) Abort();  // a text list never holds 2 GB
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n));
        // The read fills a local text while the list is still untouched; the old items are cleared
        // only in SetTextStr, after the read has succeeded.
        stream.ReadBuffer(text.data(), static_cast<int32_t>(n));
    }
    // With nothing left in the stream the text is empty, and this call empties the list.
    SetTextStr(text);
}

void TStrings::Move(int from, int to) {
    if (from == to) return;
    TUpdateScope update(*this);
    std::string s = Get(from);
    void* obj = GetObject(from);
    Delete(from);
    // After the Delete, to counts in the shortened list, so it is the item's final index: moving 0
    // to 2 in a, b, c leaves b, c, and inserting at 2 gives b, c, a.
    InsertObject(to, s, obj);
}

// An existing file is replaced only by a complete write.
void TStrings::SaveToFile(const std::string& name) const {
    TSafeFileStream f(name);
    SaveToStream(f);
    // Reached only when SaveToStream returned normally; an exception on the way leaves the stream
    // uncommitted.
    f.Commit();
}

void TStrings::SaveToStream(TStream& stream) const {
    std::string text = GetTextStr();
    stream.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
}

void TStrings::DeclareStoredData(TStoredDataReader& reader) {
    // The handler captures this, so the list must still exist when the reader calls it.
    reader.DefineProperty("Strings", [this](TStoredDataReader& r) { ReadData(r); });
}

void TStrings::ReadData(TStoredDataReader& reader) {
    reader.ReadListBegin();
    {
        // The inner block ends the update before the list's end mark is read. Add is virtual, so a
        // sorted list puts each string read in its place.
        TUpdateScope update(*this);
        Clear();
        while (!reader.EndOfList()) Add(reader.ReadString());
    }
    reader.ReadListEnd();
}

void TStrings::Assign(TPersistent* source) {
    // Takes over strings and object pointers only; the case flag, the locale and the sorted state
    // of this list stay as they are. A source that is not a TStrings is left to the base class.
    if (auto* src = dynamic_cast<TStrings*>(source)) {
        TUpdateScope update(*this);
        Clear();
        AddStrings(*src);
        return;
    }
    TPersistent::Assign(source);
}

void TStrings::BeginUpdate() {
    // Updates nest, and only the outermost pair calls SetUpdateState. In LoadFromStream the count
    // goes to 1, SetTextStr raises it to 2, and the notice of the end comes when it is back at 0.
    // Each BeginUpdate therefore needs its EndUpdate, which TUpdateScope ensures.
    if (updateCount_++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    if (--updateCount_ == 0) SetUpdateState(false);
}

int TStrings::IndexOfObject(void* obj) const {
    // Compares pointers, not contents; a null obj finds the first item without an object.
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == obj) return i;
    return -1;
}

void TStrings::InsertObject(int index, const std::string& s, void* obj) {
    Insert(index, s);
    PutObject(index, obj);
}

// ---------------------------------------------------------------- TStringList

void TStringList::Grow() {
    SetCapacity(capacity_ + GrowStep(capacity_));
}

void TStringList::SetCapacity(int n) {
    items_.SetCapacity(n);
    // capacity_ must mirror the real block, because Insert relies on it to decide whether to grow.
    // The value is read back since the entries raise n to the count: asking for 2 with five items
    // gives 5.
    capacity_ = items_.Capacity();
}

int TStringList::Add(const std::string& s) {
    int index = GetCount();
    // Find's result is ignored because its index is the right place either way: duplicates are
    // accepted and go in front of their equals. Insert and Put check no order, so on a sorted list
    // their callers must keep it themselves.
    if (sorted_) Find(s, index);
    Insert(index, s);
    return index;
}

void TStringList::Insert(int index, const std::string& s) {
    // The entry array does not grow on insertion; there must be room for one more before the call.
    if (GetCount() == capacity_) Grow();
    items_.Insert(index, s, nullptr);
}

void TStringList::Delete(int index) {
    items_.Delete(index);
}

void TStringList::Clear() {
    items_.Clear();
    // Clearing the entries also frees their block, so the mirrored capacity returns to 0 and the
    // next Insert grows again.
    capacity_ = 0;
}

void TStringList::Exchange(int i, int j) {
    // Swaps the two entries, pointer and object together, without copying strings, which keeps the
    // exchanges in QuickSort cheap.
    items_.Exchange(i, j);
}

int TStringList::IndexOf(const std::string& s) const {
    if (!sorted_) return TStrings::IndexOf(s);
    int index;
    return Find(s, index) ? index : -1;
}

void TStringList::SetCount(int n) {
    items_.SetCount(n);
    // Raising the count may have enlarged the block; lowering it leaves the capacity unchanged.
    capacity_ = items_.Capacity();
}

void TStringList::Remove(const std::string& s) {
    int i = IndexOf(s);
    // Removes one item only, the first that compares equal, and does nothing when there is none.
    // The item's object is not freed.
    if (i >= 0) Delete(i);
}

void TStringList::SetSorted(bool b) {
    if (b == sorted_) return;
    // The order matters: Sort returns at once when sorted_ is already set. Switching the flag off
    // leaves the items in their present order.
    if (b) Sort();
    sorted_ = b;
}

// The search always runs to the end, so the index is the first of several equal items.
bool TStringList::Find(const std::string& s, int& index) const {
    TListLocale scope(locale_);
    bool found = false;
    int low = 0, high = GetCount() - 1;
    while (low <= high) {
        int mid = static_cast<int>(static_cast<unsigned>(low + high) >> 1);
        int c = CompareItems(items_.S(mid).c_str(), s.c_str(), true);
        if (c < 0)
            low = mid + 1;
        else {
            // An equal item also moves high down, so the search goes on to the left. Looking for b
            // in a, b, b, c hits index 1, then index 0 is less, and low ends at 1, the first b.
            high = mid - 1;
            if (c == 0) found = true;
        }
    }
    // Without a match this is the place where s would have to be inserted, which is the count when
    // all items are less.
    index = low;
    return found;
}

void TStringList::Sort() {
    if (sorted_ || GetCount() < 2) return;
    // Pushed once here for the whole recursion instead of at each comparison.
    TListLocale scope(locale_);
    QuickSort(0, GetCount() - 1);
}

void TStringList::QuickSort(int low, int high) {
    do {
        int i = low, j = high;
        // Holds the text rather than its index, since the exchanges below can move the middle item
        // elsewhere.
        const std::string pivot = items_.S(static_cast<unsigned>(low + high) >> 1);
        do {
            while (CompareItems(items_.S(i).c_str(), pivot.c_str(), false) < 0) ++i;
            while (CompareItems(items_.S(j).c_str(), pivot.c_str(), false) > 0) --j;
            // The test includes i == j, so that both indexes pass the meeting point and the loop
            // ends. Then nothing up to j is greater than the pivot and nothing from i on is less.
            // Equal items may change their relative order.
            if (i <= j) {
                Exchange(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        // Only the left part is a recursive call; the right part is handled by the next pass of
        // the outer loop.
        if (low < j) QuickSort(low, j);
        low = i;
    } while (low < high);
}

// ---------------------------------------------------------------- TWideStringList

void TWideStringList::Grow() {
    SetCapacity(items_.Capacity() + GrowStep(items_.Capacity()));
}

void TWideStringList::SetCapacity(int n) {
    items_.SetCapacity(n);
}

int TWideStringList::Add(const std::wstring& s) {
    return AddObject(s, nullptr);
}

int TWideStringList::AddObject(const std::wstring& s, void* obj) {
    // The room check comes before each insertion, as in TStringList, but asks the entries
    // directly, so this class has no second capacity to keep in step.
    if (Count() == items_.Capacity()) Grow();
    items_.Insert(Count(), s, obj);
    return Count();
}

void TWideStringList::Insert(int i, const std::wstring& s) {
    if (Count() == items_.Capacity()) Grow();
    items_.Insert(i, s, nullptr);
}

void TWideStringList::Delete(int i) {
    items_.Delete(i);
}

void TWideStringList::Move(int from, int to) {
    // Moves the entry itself, so the string is not copied and its object goes with it. As in
    // TStrings::Move, to is the final index.
    if (from != to) items_.Move(from, to);
}

void TWideStringList::Exchange(int i, int j) {
    items_.Exchange(i, j);
}

void TWideStringList::Clear() {
    items_.Clear();
}

std::wstring TWideStringList::GetText() const {
    std::wstring out;
    for (int i = 0; i < Count(); ++i) {
        if (i) out += L"\r\n";
        out += items_.S(i);
    }
    return out;
}

void TWideStringList::SetText(const std::wstring& text) {
    Clear();
    SplitLines(text, [this](const std::wstring& line) { Add(line); });
}

int TWideStringList::IndexOf(const std::wstring& s) const {
    for (int i = 0; i < Count(); ++i) {
        const std::wstring& item = items_.S(i);
        // The list's locale goes in as an argument, so no scope is needed here, unlike in Sort,
        // whose comparison functions take none.
        if (CompareStringInLocaleW(locale_, !caseSensitive_, item.c_str(), static_cast<int>(item.size()), s.c_str(),
                                   static_cast<int>(s.size())) == 0)
            return i;
    }
    return -1;
}

void TWideStringList::Sort() {
    // The list does not remember that it was sorted: later additions go to the end, and IndexOf
    // scans from the start.
    if (Count() < 2) return;
    TListLocale scope(locale_);
    QuickSort(0, Count() - 1);
}

void TWideStringList::QuickSort(int low, int high) {
    // Uses the current comparison locale, which Sort has pushed. The partitioning is the same as
    // in TStringList::QuickSort.
    auto cmp = [this](const std::wstring& a, const std::wstring& b) {
        return caseSensitive_ ? CompareStrLocW(a.c_str(), b.c_str()) : CompareTextLocW(a.c_str(), b.c_str());
    };
    do {
        int i = low, j = high;
        const std::wstring pivot = items_.S(static_cast<unsigned>(low + high) >> 1);
        do {
            while (cmp(items_.S(i), pivot) < 0) ++i;
            while (cmp(items_.S(j), pivot) > 0) --j;
            if (i <= j) {
                Exchange(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (low < j) QuickSort(low, j);
        low = i;
    } while (low < high);
}

// ---------------------------------------------------------------- prefix lookup

namespace {

// The operations FindByPrefix needs of a list, over 8-bit or UTF-16 text.
struct TPrefixNarrow {
    // Only a reference, so the adapter must not outlive the list; FindByPrefix creates it for a
    // single call.
    const TStrings& list;
    int Count() const { return list.GetCount(); }
    const std::string& Item(int i) const { return list.Get(i); }
    bool CaseSensitive() const { return list.CaseSensitive(); }
    uint32_t Locale() const { return list.Locale(); }
    int Compare(const std::string& a, const std::string& b) const {
        return CaseSensitive() ? StrCompareLoc(a.c_str(), b.c_str()) : StrCompareTextLoc(a.c_str(), b.c_str());
    }
    int CompareN(const std::string& a, const std::string& b, int n) const {
        return CaseSensitive() ? StrLCompareLoc(a.c_str(), b.c_str(), n) : StrLCompareTextLoc(a.c_str(), b.c_str(), n);
    }
    // Whether item begins with key: byte order for a case-sensitive list.
    bool BeginsWith(const std::string& item, const std::string& key) const {
        // An item shorter than the key cannot begin with it, and the comparisons below may then
        // count on key.size() characters in the item.
        if (item.size() < key.size()) return false;
        if (CaseSensitive()) return item.compare(0, key.size(), key) == 0;
        return StrLCompareTextLoc(item.c_str(), key.c_str(), static_cast<int>(key.size())) == 0;
    }
};

struct TPrefixWide {
    const TWideStringList& list;
    int Count() const { return list.Count(); }
    const std::wstring& Item(int i) const { return list.Get(i); }
    bool CaseSensitive() const { return list.CaseSensitive(); }
    uint32_t Locale() const { return list.Locale(); }
    int Compare(const std::wstring& a, const std::wstring& b) const {
        return CaseSensitive() ? CompareStrLocW(a.c_str(), b.c_str()) : CompareTextLocW(a.c_str(), b.c_str());
    }
    int CompareN(const std::wstring& a, const std::wstring& b, int n) const {
        return CaseSensitive() ? StrLCompareLocW(a.c_str(), b.c_str(), n) : StrLCompareTextLocW(a.c_str(), b.c_str(), n);
    }
    bool BeginsWith(const std::wstring& item, const std::wstring& key) const {
        if (item.size() < key.size()) return false;
        if (CaseSensitive()) return item.compare(0, key.size(), key) == 0;
        return StrLCompareTextLocW(item.c_str(), key.c_str(), static_cast<int>(key.size())) == 0;
    }
};

template <class L, class Str>
int FindByPrefixImpl(const L& l, Str key, bool shrink) {
    // key is taken by value because the loop below shortens it.
    if (key.empty()) return -1;
    const int count = l.Count();
    // Scans every item in turn, so it works on an unsorted list too, and gives the lowest matching
    // index or -1.
    auto firstBeginning = [&](const Str& k) {
        for (int i = 0; i < count; ++i)
            if (l.BeginsWith(l.Item(i), k)) return i;
        return -1;
    };
    if (!shrink) return firstBeginning(key);

    TListLocale scope(l.Locale());
    int p = -1;
    // Each round looks for the key and, failing that, drops its last character. With apple,
    // banana, berry and the key "bex", the first round ends past berry; "be" then lands on berry,
    // and 2 is returned.
    while (!key.empty()) {
        int low = 0, high = count - 1;
        while (low <= high) {
            int mid = static_cast<int>(static_cast<unsigned>(low + high) >> 1);
            if (l.Compare(l.Item(mid), key) < 0)
                low = mid + 1;
            else
                high = mid - 1;
        }
        p = low;
        const int keyLen = static_cast<int>(key.size());
        // The item at the insertion point does not begin with the key, but locale order need not
        // put one that does exactly there, so the whole list is scanned before the key is
        // shortened.
        if (p < count && static_cast<int>(l.Item(p).size()) >= keyLen && l.CompareN(l.Item(p), key, keyLen) != 0) {
            int k = firstBeginning(key);
            if (k >= 0) p = k;
        }
        if (p < count) {
            const Str& item = l.Item(p);
            // Comparing only the shorter length keeps the comparison within both texts.
            int shorter = static_cast<int>(std::min(item.size(), key.size()));
            if (l.CompareN(item, key, shorter) == 0) return p;
        }
        key.pop_back();
    }
    // Nothing matched even the first character. p is then the insertion point of the last round,
    // which can equal the count, so a caller has to check it before using it as an index.
    return p;
}

}  // namespace

int FindByPrefix(const TStrings& list, const std::string& key, bool shrink) {
    return FindByPrefixImpl(TPrefixNarrow{list}, key, shrink);
}

int FindByPrefixW(const TWideStringList& list, const std::wstring& key, bool shrink) {
    return FindByPrefixImpl(TPrefixWide{list}, key, shrink);
}
