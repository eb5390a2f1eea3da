// The element model: building and querying elements, the attribute lists and the element pool.
#include "foundation/xml/Xml.h"

#include <memory>
#include <vector>

#include "foundation/strings/CodePages.h"
#include "foundation/runtime/Heap.h"
#include "foundation/strings/NameHash.h"
#include "foundation/xml/XmlArena.h"

namespace {

// The attribute lists: names[k] and values[k] index one attribute's name and value. Names and values
// are interned: a document repeats a few of them hundreds of thousands of times, so each distinct
// string is stored once (a deque keeps them in place) and adding an attribute allocates nothing.
// Long values are rarely repeated and are stored without being looked up. Values are shared only with those
// met lately (Share): a part may hold tens of thousands of distinct ones (a style name per formatted span),
// and a table of them all, far larger than the cache, kept every attribute waiting on memory.
template <class Char>
struct TInternTable {
    using TString = std::basic_string<Char>;
    using TView = std::basic_string_view<Char>;
    // The strings by index, in chunks that never move. A deque did the same, but its indexing costs several
    // steps (it keeps sixteen strings a block), and every attribute read goes through one.
    struct TStrings {
        static constexpr uint32_t kShift = 8, kChunk = 1u << kShift;
        std::vector<std::unique_ptr<TString[]>> chunks;
        uint32_t count = 0;
        const TString& operator[](uint32_t k) const { return chunks[k >> kShift][k & (kChunk - 1)]; }
        uint32_t size() const { return count; }
        uint32_t Add(TView s) {
            if ((count & (kChunk - 1)) == 0) chunks.push_back(std::make_unique<TString[]>(kChunk));
            chunks[count >> kShift][count & (kChunk - 1)].assign(s);
            return count++;
        }
    } strings;
    // Open addressing: each slot holds a string's hash (high half) and its index + 1 (low half), 0
    // when free. The stored hash settles almost every probe without touching the string.
    std::vector<uint64_t> slots;
    size_t used = 0;
    // The string interned last: a part repeats one attribute element after element (xml:space="preserve" on
    // every run's text), and comparing with it spares the hash.
    uint32_t last = UINT32_MAX;

    // Share's recent strings: two per hash, the newer first, each as the slots above (0 when none), so that
    // a probe reads no string of another hash. Small enough to stay in the cache, large enough for the values
    // a part repeats.
    static constexpr size_t kRecentPairs = 2048;
    std::vector<uint64_t> recent;

    static uint32_t Hash(TView s) { return HashName(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(Char)); }
    static bool Same(const TString& a, TView b) {
        return a.size() == b.size() && SameName(reinterpret_cast<const char*>(a.data()),
                                                reinterpret_cast<const char*>(b.data()), b.size() * sizeof(Char));
    }

    uint32_t Store(TView s) { return strings.Add(s); }

    void Grow() {
        std::vector<uint64_t> old;
        old.swap(slots);
        slots.assign(old.empty() ? 1024 : old.size() * 2, 0);
        const size_t mask = slots.size() - 1;
        for (uint64_t e : old) {
            if (!e) continue;
            size_t i = static_cast<uint32_t>(e >> 32) & mask;
            while (slots[i]) i = (i + 1) & mask;
            slots[i] = e;
        }
    }

    // A long string stored again without a lookup, or the string met last: true with its index in k.
    bool Quick(TView s, uint32_t& k) {
        constexpr size_t kLongest = 64;
        if (s.size() > kLongest) {
            k = Store(s);
            return true;
        }
        if (last == UINT32_MAX || !Same(strings[last], s)) return false;
        k = last;
        return true;
    }

    // As Intern, but a string not among the recent ones is stored again instead of looked up among all.
    uint32_t Share(TView s) {
        if (uint32_t k; Quick(s, k)) return k;
        if (recent.empty()) recent.assign(kRecentPairs * 2, 0);
        const uint32_t h = Hash(s);
        uint64_t* pair = &recent[(h & (kRecentPairs - 1)) * 2];
        for (int way = 0; way < 2; ++way) {
            const uint64_t e = pair[way];
            if (e && static_cast<uint32_t>(e >> 32) == h && Same(strings[static_cast<uint32_t>(e) - 1], s))
                return last = static_cast<uint32_t>(e) - 1;
        }
        const uint32_t k = Store(s);
        pair[1] = pair[0];
        pair[0] = static_cast<uint64_t>(h) << 32 | (k + 1);
        return last = k;
    }

    uint32_t Intern(TView s) {
        if (uint32_t k; Quick(s, k)) return k;
        if ((used + 1) * 2 > slots.size()) Grow();
        const uint32_t h = Hash(s);
        const size_t mask = slots.size() - 1;
        size_t i = h & mask;
        for (uint64_t e; (e = slots[i]) != 0; i = (i + 1) & mask) {
            if (static_cast<uint32_t>(e >> 32) != h) continue;
            const uint32_t k = static_cast<uint32_t>(e) - 1;
            if (Same(strings[k], s)) return last = k;
        }
        const uint32_t k = Store(s);
        slots[i] = static_cast<uint64_t>(h) << 32 | (k + 1);
        ++used;
        return last = k;
    }
};

struct TAttributeLists {
    std::vector<uint32_t> names;
    std::vector<uint32_t> values;
    TInternTable<char> nameTable;
    TInternTable<wchar_t> valueTable;
};
std::unique_ptr<TAttributeLists> gAttrs;
int gAttrScopes = 0;
uint32_t gAttrGeneration = 0;  // one more each time the lists are freed

// The pool: slots in gPool, the first gPoolCount of them in use.
TList* gPool = nullptr;
int gPoolCount = 0;
constexpr int kInitialPoolSlots = 32768;

void EnsureAttributeLists() {
    if (!gAttrs) gAttrs = std::make_unique<TAttributeLists>();
}

TList& Pool() {
    if (!gPool) {
        gPool = new TList;
        gPool->SetCount(kInitialPoolSlots);
    }
    return *gPool;
}

const std::string kNoName;
const std::wstring kNoValue;
const std::string kNoFileName;

}  // namespace

TXMLSwitches& XMLSwitches() {
    static TXMLSwitches switches;
    return switches;
}

// ---------------------------------------------------------------- attribute lists

TXMLAttributesScope::TXMLAttributesScope() {
    EnsureAttributeLists();
    ++gAttrScopes;
}

// The elements recycled during a format's session go with its attribute lists. Kept for the life of the
// process, the hundreds of thousands of elements of one large read would stay scattered over the heap, pinning
// it in small pieces between free holes, and every later allocation would pay for that.
TXMLAttributesScope::~TXMLAttributesScope() {
    if (--gAttrScopes > 0) return;
    ClearXMLPool();
    gAttrs.reset();
    ++gAttrGeneration;
}

int XMLAttributeListCount() {
    return gAttrs ? static_cast<int>(gAttrs->names.size()) : 0;
}

uint32_t XMLAttrNameIndex(std::string_view name) {
    EnsureAttributeLists();
    return gAttrs->nameTable.Intern(name);
}

uint32_t XMLAttributeListsGeneration() {
    return gAttrGeneration;
}

void TrimXMLAttributeLists(int count) {
    if (!gAttrs || count < 0 || static_cast<size_t>(count) >= gAttrs->names.size()) return;
    gAttrs->names.resize(static_cast<size_t>(count));
    gAttrs->values.resize(static_cast<size_t>(count));
}

// Lists that were freed while an element still held its range leave that range dangling; every
// access checks it against the lists as they are now.
int TXML::AttrCount() const {
    if (firstAttr_ < 0 || lastAttr_ >= XMLAttributeListCount()) return 0;
    return lastAttr_ - firstAttr_ + 1;
}

const std::string& TXML::AttrName(int k) const {
    return k >= 0 && k < AttrCount() ? gAttrs->nameTable.strings[gAttrs->names[firstAttr_ + k]] : kNoName;
}

void TXML::SetAttrName(int k, std::string_view name) {
    if (k >= 0 && k < AttrCount()) gAttrs->names[firstAttr_ + k] = gAttrs->nameTable.Intern(name);
}

const std::wstring& TXML::AttrValue(int k) const {
    return k >= 0 && k < AttrCount() ? gAttrs->valueTable.strings[gAttrs->values[firstAttr_ + k]] : kNoValue;
}

// An element owns one run of the lists. When other attributes were added since this element's
// last one, its run moves to the end first, so interleaved building cannot mix elements up.
void TXML::AddAttrView(std::string_view name, std::wstring_view value) {
    if (IsEmpty()) return;
    AddAttrByIndex(XMLAttrNameIndex(name), value);
}

void TXML::AddAttrByIndex(uint32_t nameIndex, std::wstring_view value) {
    if (IsEmpty()) return;
    EnsureAttributeLists();
    std::vector<uint32_t>& names = gAttrs->names;
    std::vector<uint32_t>& values = gAttrs->values;
    const int32_t count = AttrCount();
    if (count == 0) {
        firstAttr_ = -1;
    } else if (lastAttr_ != static_cast<int32_t>(names.size()) - 1) {
        const int32_t moved = static_cast<int32_t>(names.size());
        for (int32_t k = 0; k < count; ++k) {
            const uint32_t n = names[firstAttr_ + k];  // copied first: pushing may move the vector
            const uint32_t v = values[firstAttr_ + k];
            names.push_back(n);
            values.push_back(v);
        }
        firstAttr_ = moved;
    }
    names.push_back(nameIndex);
    values.push_back(gAttrs->valueTable.Share(value));
    lastAttr_ = static_cast<int32_t>(names.size()) - 1;
    if (firstAttr_ < 0) firstAttr_ = lastAttr_;
}

void TXML::AddAttr(const std::string& name, const std::string& value) {
    AddAttrView(name, CodePageToWide(value, kNoCodePage));
}

void TXML::AddWideAttr(const std::string& name, std::wstring value) {
    AddAttrView(name, value);
}

void TXML::AddIntAttr(const std::string& name, int value) {
    const std::string digits = std::to_string(value);
    AddAttrView(name, std::wstring(digits.begin(), digits.end()));
}

TXML::TOwned& TXML::Own() {
    if (!owned_) owned_ = std::make_unique<TOwned>();
    return *owned_;
}

void TXML::SetName(std::string name) {
    if (arena_) {  // a read element stays without a heap block of its own
        flags_ &= ~kOwnName;
        const TXMLArena::TName copy = arena_->CopyName(name);
        nameView_ = copy.view;
        nameCode_ = copy.code;
        return;
    }
    Own().name = std::move(name);
    flags_ |= kOwnName;
    nameView_ = {};
    nameCode_ = 0;
}

void TXML::SetText(std::wstring text) {
    Own().text = std::move(text);
    flags_ |= kOwnText;
    textView_ = {};
}

void TXML::SetIntText(int value) {
    const std::string digits = std::to_string(value);
    Own().text.assign(digits.begin(), digits.end());
    flags_ |= kOwnText;
    textView_ = {};
}

std::wstring& TXML::MutableText() {
    if (!(flags_ & kOwnText)) {
        Own().text.assign(textView_);
        flags_ |= kOwnText;
        textView_ = {};
    }
    return owned_->text;
}

const std::string& TXML::FileName() const {
    return owned_ ? owned_->fileName : kNoFileName;
}

void TXML::SetFileName(std::string name) {
    if (owned_ || !name.empty()) Own().fileName = std::move(name);
}

const std::wstring* TXML::FindAttr(std::string_view name) const {
    const int n = AttrCount();
    if (n == 0) return nullptr;
    const uint32_t* names = gAttrs->names.data() + firstAttr_;
    for (int k = 0; k < n; ++k) {
        const std::string& at = gAttrs->nameTable.strings[names[k]];
        if (at.size() == name.size() && SameName(at.data(), name.data(), name.size()))
            return &gAttrs->valueTable.strings[gAttrs->values[firstAttr_ + k]];
    }
    return nullptr;
}

bool TXML::GetAttr(const std::string& name, std::wstring& value) const {
    const std::wstring* found = FindAttr(name);
    if (found) value = *found;
    return found != nullptr;
}

bool TXML::GetWordAttrW(const std::string& name, std::wstring& value) const {
    value.clear();
    return GetAttr("w:" + name, value);
}

// ASCII, nearly every value, reads the same in every ANSI code page: it needs no conversion call.
bool TXML::GetWordAttr(const std::string& name, std::string& value) const {
    std::wstring w;
    const bool found = GetWordAttrW(name, w);
    bool ascii = true;
    for (wchar_t c : w) ascii = ascii && static_cast<unsigned>(c) < 128;
    if (ascii)
        value.assign(w.begin(), w.end());
    else
        value = WideToCodePage(w, kNoCodePage);
    return found;
}

// ---------------------------------------------------------------- children

TXML* TXML::AddChild(const std::string& name) {
    if (IsEmpty()) return this;
    TXML* child;
    if (arena_) {
        child = arena_->NewElement(name);
    } else {
        child = NewXMLElement();
        child->Own().name = name;
        child->flags_ |= kOwnName;
    }
    Add(child);
    return child;
}

TXML* TXML::FindChild(std::string_view name) const {
    for (int i = 0; i < Count(); ++i)
        if (Child(i)->Name() == name) return Child(i);
    return XMLEmpty();
}

TXML* TXML::FindChildWithAttr(std::string_view name, const std::string& attrName,
                              const std::wstring& value) const {
    for (int i = 0; i < Count(); ++i) {
        TXML* c = Child(i);
        std::wstring v;
        if (c->Name() == name && c->GetAttr(attrName, v) && v == value) return c;
    }
    return XMLEmpty();
}

TXML* TXML::FindChildByTag(int32_t tag) const {
    for (int i = 0; i < Count(); ++i)
        if (Child(i)->tag_ == tag) return Child(i);
    return XMLEmpty();
}

// ---------------------------------------------------------------- pool

TXML* XMLEmpty() {
    static TXML* const empty = [] {
        auto* e = new TXML;
        e->flags_ = TXML::kEmpty;
        return e;
    }();
    return empty;
}

TXML* NewXMLElement() {
    if (gPoolCount > 0) {
        TXML* e = static_cast<TXML*>(Pool()[--gPoolCount]);
        Pool().At(gPoolCount) = nullptr;
        if (gPoolCount >= 4) __builtin_prefetch(Pool()[gPoolCount - 4], 1);  // pooled elements lie scattered
        return e;
    }
    return new TXML;
}

// Strings are emptied with their memory, but for a short text's: the writers build a tree per paragraph, and the
// runs' texts of the next one fill the blocks the last one's left instead of asking the heap each time. A large
// child array goes too.
void TXML::ResetForPool() {
    if (owned_) {
        std::string().swap(owned_->name);
        if (owned_->text.capacity() > kKeptTextCapacity)
            std::wstring().swap(owned_->text);
        else
            owned_->text.clear();
        std::string().swap(owned_->fileName);
    }
    nameView_ = {};
    textView_ = {};
    if (Capacity() > 8)
        Clear();
    else
        SetCount(0);
    firstAttr_ = lastAttr_ = -1;
    flags_ = 0;
    nameCode_ = 0;
    tag_ = 0;
}

// Iterative, so a deep tree cannot exhaust the stack: each element's children go first, from the
// last to the first, then the element itself.
void ReleaseXMLTree(TXML* element) {
    if (!element || element->IsEmpty()) return;
    // A read element's block goes with its root, all at once; the other read elements wait for it.
    const auto ReleaseReadElement = [](TXML* e) {
        if (e->flags_ & TXML::kArenaRoot) delete e->arena_;
    };
    if (element->arena_) return ReleaseReadElement(element);
    struct TFrame {
        TXML* e;
        int next;  // children still to release: next - 1 down to 0
    };
    // One stack for every call: the writers and readers release a tree per paragraph, and a stack of their own
    // would cost a few allocations each time. Nothing below calls back in here; a thread has its own.
    thread_local std::vector<TFrame> frames;
    struct TEmptied {
        std::vector<TFrame>& v;
        ~TEmptied() { v.clear(); }
    } emptied{frames};
    std::vector<TFrame>& stack = frames;
    stack.push_back({element, element->Count()});
    while (!stack.empty()) {
        TFrame& f = stack.back();
        if (f.next > 0) {
            TXML* c = f.e->Child(--f.next);
            if (f.next >= 2) __builtin_prefetch(f.e->Child(f.next - 2), 1);  // the sibling after next
            if (c && c->arena_)
                ReleaseReadElement(c);  // a read tree added to a built one
            else if (c && !c->IsEmpty())
                stack.push_back({c, c->Count()});
            continue;
        }
        TXML* e = f.e;
        stack.pop_back();
        if (gAttrScopes == 0 || HeapAboveCeiling()) {  // no session to recycle for
            delete e;
            continue;
        }
        e->ResetForPool();
        TList& pool = Pool();
        if (gPoolCount == pool.Count()) pool.SetCount(pool.Count() * 2);
        pool.At(gPoolCount++) = e;
    }
}

void ClearXMLPool() {
    TList& pool = Pool();
    for (int i = 0; i < gPoolCount; ++i) delete static_cast<TXML*>(pool[i]);
    gPoolCount = 0;
    pool.Clear();
    pool.SetCount(32);
}

int PooledXMLCount() {
    return gPoolCount;
}
