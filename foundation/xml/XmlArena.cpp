#include "foundation/xml/XmlArena.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/strings/NameHash.h"
#include "foundation/xml/Xml.h"

namespace {
constexpr size_t kFirstSlab = 16;
constexpr size_t kLargestSlab = 4096;
constexpr size_t kPrefetchAhead = 4;
}  // namespace

// Element memory runs about four times the bytes read; the first chunk takes a share of that and later ones
// double, so a small part stays small and a large one takes few chunks.
TXMLArena::TXMLArena(size_t sizeHint, int (*nameCode)(std::string_view)) : bytes_(sizeHint), nameCode_(nameCode) {}

// Oldest first, so that a parent goes before the children it is asked about: every element is made before
// its children.
TXMLArena::~TXMLArena() {
    const size_t newestUsed = slabUsed_;
    TSlab* oldest = nullptr;
    for (TSlab* s = slabs_; s;) {
        TSlab* next = s->next;
        s->next = oldest;
        oldest = s;
        s = next;
    }
    for (TSlab* s = oldest; s; s = s->next) {
        const size_t used = s == slabs_ ? newestUsed : s->size;
        for (size_t k = 0; k < used; ++k) Destroy(s->elements[k], this);
    }
}

// Children made elsewhere and added to this tree go with it, as a heap tree's would.
void TXMLArena::Destroy(TXML& e, const TXMLArena* arena) {
    for (int i = 0; i < e.Count(); ++i) {
        TXML* c = e.Child(i);
        if (c && c->arena_ != arena) ReleaseXMLTree(c);
    }
    e.~TXML();
}

void TXMLArena::Rewind(const TMark& mark) {
    for (TSlab* s = slabs_; s;) {
        const size_t from = s == mark.slab ? mark.slabUsed : 0;
        const size_t used = s == slabs_ ? slabUsed_ : s->size;
        for (size_t k = from; k < used; ++k) Destroy(s->elements[k], this);
        if (s == mark.slab) break;
        s = s->next;
    }
    slabs_ = static_cast<TSlab*>(mark.slab);
    slabUsed_ = mark.slabUsed;
    elements_ = mark.elements;
    bytes_.Rewind(mark.bytes);
}

size_t TXMLArena::ReservedBytes() const {
    return bytes_.ReservedBytes();
}

TXML* TXMLArena::NewElement(std::string_view name) {
    return NewElement(CopyName(name));
}

TXML* TXMLArena::NewElement(const TName& name) {
    if (!slabs_ || slabUsed_ == slabs_->size) {
        const size_t size = slabs_ ? std::min(slabs_->size * 2, kLargestSlab) : kFirstSlab;
        auto* slab = bytes_.AllocateArray<TSlab>(1);
        slab->elements = bytes_.AllocateArray<TXML>(size);
        slab->size = size;
        slab->next = slabs_;
        slabs_ = slab;
        slabUsed_ = 0;
    }
    // A large part writes its elements into memory not touched before; asking for the lines of the element a few
    // ahead while this one is built hides most of the wait for them.
    if (slabUsed_ + kPrefetchAhead < slabs_->size) {
        const char* ahead = reinterpret_cast<const char*>(&slabs_->elements[slabUsed_ + kPrefetchAhead]);
        __builtin_prefetch(ahead, 1);
        __builtin_prefetch(ahead + sizeof(TXML) - 1, 1);
    }
    TXML* e = new (&slabs_->elements[slabUsed_]) TXML;
    ++slabUsed_;
    e->arena_ = this;
    if (elements_++ == 0) e->flags_ |= TXML::kArenaRoot;
    e->nameView_ = name.view;
    e->nameCode_ = name.code;
    return e;
}

// A name copied again after its slot went to another is coded again: the coder is asked per copy, not per element.
TXMLArena::TName TXMLArena::CopyName(std::string_view name) {
    TName& slot = nameSlots_[HashName(name.data(), name.size()) & 255];
    if (slot.view.data() && slot.view.size() == name.size() && SameName(slot.view.data(), name.data(), name.size()))
        return slot;
    char* copy = names_.AllocateArray<char>(name.size() + 1);
    std::memcpy(copy, name.data(), name.size());
    copy[name.size()] = 0;
    slot.view = std::string_view(copy, name.size());
    slot.code = nameCode_ ? static_cast<uint16_t>(std::clamp(nameCode_(slot.view), 0, 65534) + 1) : 0;
    return slot;
}

void TXMLArena::SetText(TXML& e, std::wstring_view text) {
    e.flags_ &= ~TXML::kOwnText;
    if (text.empty()) {
        e.textView_ = {};
        return;
    }
    wchar_t* copy = bytes_.AllocateArray<wchar_t>(text.size());
    std::memcpy(copy, text.data(), text.size() * sizeof(wchar_t));
    e.textView_ = std::wstring_view(copy, text.size());
}

void TXMLArena::AppendText(TXML& e, std::wstring_view text, bool trim) {
    const std::wstring_view old = e.Text();
    if (old.empty() && !trim) return SetText(e, text);
    std::wstring_view joined = text;
    if (!old.empty()) {
        wchar_t* copy = bytes_.AllocateArray<wchar_t>(old.size() + text.size());
        std::memcpy(copy, old.data(), old.size() * sizeof(wchar_t));
        std::memcpy(copy + old.size(), text.data(), text.size() * sizeof(wchar_t));
        joined = std::wstring_view(copy, old.size() + text.size());
    }
    if (trim) {
        const size_t first = joined.find_first_not_of(L' ');
        joined = first == std::wstring_view::npos ? std::wstring_view() : joined.substr(first);
        joined = joined.substr(0, joined.find_last_not_of(L' ') + 1);
    }
    if (joined.data() == text.data() || old.empty()) return SetText(e, joined);
    e.flags_ &= ~TXML::kOwnText;
    e.textView_ = joined.empty() ? std::wstring_view() : joined;
}

void TXMLArena::SetChildren(TXML& e, TXML* const* items, size_t count) {
    if (e.Count()) e.Clear();  // a tree read a child at a time is given its children twice
    if (count <= 4) {
        e.SetCount(static_cast<int>(count));
        for (size_t k = 0; k < count; ++k) e.At(static_cast<int>(k)) = items[k];
        return;
    }
    auto* block = bytes_.AllocateArray<TList::Item>(count);
    for (size_t k = 0; k < count; ++k) block[k] = items[k];
    e.BorrowItems(block, static_cast<int>(count));
}
