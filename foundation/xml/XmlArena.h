// TXMLArena: the one block of memory a read XML tree lives in. Elements, their names, texts and children
// arrays are carved from it as the reader goes, none is freed alone, and the root gives the whole back when
// it is released: a large part costs the heap a few chunks instead of blocks by the million.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/runtime/Arena.h"

class TXML;

class TXMLArena {
public:
    // sizeHint: the bytes being read, to size the first chunk.
    // nameCode: the coder of each distinct name (TXMLSwitches::nameCode), or nil.
    explicit TXMLArena(size_t sizeHint, int (*nameCode)(std::string_view) = nullptr);
    // Destroys every element (and what was grafted onto them from outside), then the chunks.
    ~TXMLArena();
    TXMLArena(const TXMLArena&) = delete;
    TXMLArena& operator=(const TXMLArena&) = delete;

    // A new element of this block with the name given; the first one made owns the block.
    TXML* NewElement(std::string_view name);
    struct TName;
    // As above, with a name CopyName gave.
    TXML* NewElement(const TName& name);
    // The element's text becomes text, or its text followed by text; trimmed of spaces at both ends when
    // trim is set. Both copy into the block.
    void SetText(TXML& e, std::wstring_view text);
    void AppendText(TXML& e, std::wstring_view text, bool trim);
    // The element's children become the count elements at items.
    void SetChildren(TXML& e, TXML* const* items, size_t count);
    size_t ElementCount() const { return elements_; }
    size_t ReservedBytes() const;
    // The name copied into the block (or the copy made of it last), for an element of the block, with its code
    // plus one (0: no coder).
    struct TName {
        std::string_view view;
        uint16_t code;
    };
    TName CopyName(std::string_view name);

    // Rewind destroys every element made since Mark and gives their memory back for the next ones; names stay.
    struct TMark {
        TArena::TMark bytes;
        void* slab;
        size_t slabUsed;
        size_t elements;
    };
    TMark Mark() const { return {bytes_.Mark(), slabs_, slabUsed_, elements_}; }
    void Rewind(const TMark& mark);

private:
    static void Destroy(TXML& e, const TXMLArena* arena);

    TArena bytes_;
    TArena names_{0};  // apart from the elements, so that a rewind leaves the names reused intact
    // Elements lie in slabs, each a run of elements in the block; the newest slab's count is slabUsed_.
    struct TSlab {
        TXML* elements;
        size_t size;
        TSlab* next;  // the older slab
    };
    TSlab* slabs_ = nullptr;
    size_t slabUsed_ = 0;
    size_t elements_ = 0;
    // Names repeat: the last name seen per hash slot is reused instead of copied.
    TName nameSlots_[256] = {};
    int (*nameCode_)(std::string_view);
};
