// TXML: the program's own small XML model, a tree of elements with names, attributes and text; a
// forgiving UTF-8 reader and a UTF-8 writer. Built elements are recycled through a pool; read ones live in
// one block per read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/List.h"

class TXMLArena;

// The items of the list are the element's children in document order. An element read from bytes lives with
// its whole tree in one block of memory (XmlArena.h): its name, text and children array are views into that
// block, and until something replaces them nothing of it is a heap block of its own.
class TXML : public TList {
public:
    TXML() = default;

    std::string_view Name() const { return flags_ & kOwnName ? std::string_view(owned_->name) : nameView_; }
    void SetName(std::string name);
    std::wstring_view Text() const { return flags_ & kOwnText ? std::wstring_view(owned_->text) : textView_; }
    void SetText(std::wstring text);
    // The text as a string of the element's own, copied there first when it was read.
    std::wstring& MutableText();
    void SetIntText(int value);
    // The code the read's name coder (TXMLSwitches::nameCode) gave the name; -1 when there was none to ask, as
    // for a built element.
    int NameCode() const { return static_cast<int>(nameCode_) - 1; }
    int32_t Tag() const { return tag_; }
    void SetTag(int32_t tag) { tag_ = tag; }
    // Set on elements under an xml:space attribute other than "default".
    bool SpacePreserve() const { return (flags_ & kSpacePreserve) != 0; }
    void SetSpacePreserve(bool on) { flags_ = on ? flags_ | kSpacePreserve : flags_ & ~kSpacePreserve; }
    const std::string& FileName() const;
    void SetFileName(std::string name);
    // The shared empty element that every failed lookup returns.
    bool IsEmpty() const { return (flags_ & kEmpty) != 0; }
    TXML* Child(int i) const { return static_cast<TXML*>((*this)[i]); }

    // New children and attributes; on the shared empty element they do nothing (AddChild returns it). A child
    // of a read element lives in the same block as its parent.
    TXML* AddChild(const std::string& name);
    TXML* AddWordChild(const std::string& name) { return AddChild("w:" + name); }
    void AddAttr(const std::string& name, const std::string& value);  // value in the ANSI code page
    void AddWideAttr(const std::string& name, std::wstring value);
    void AddAttrView(std::string_view name, std::wstring_view value);
    // As above, with the name's index that XMLAttrNameIndex gave in the lists' present generation.
    void AddAttrByIndex(uint32_t nameIndex, std::wstring_view value);
    void AddIntAttr(const std::string& name, int value);
    void AddWordAttr(const std::string& name, const std::string& value) { AddAttr("w:" + name, value); }
    void AddWordVal(const std::string& value) { AddAttr("w:val", value); }
    void AddWordIntAttr(const std::string& name, int value) { AddIntAttr("w:" + name, value); }

    // The attributes in order: 0 to AttrCount() - 1.
    int AttrCount() const;
    const std::string& AttrName(int k) const;
    // Renames attribute k in place (a reader that maps prefixes); nothing outside 0..AttrCount()-1.
    void SetAttrName(int k, std::string_view name);
    const std::wstring& AttrValue(int k) const;
    // The value of the first attribute of exactly that name, or nil; valid while the attribute lists are.
    const std::wstring* FindAttr(std::string_view name) const;
    // The first attribute of exactly that name; false leaves value untouched.
    bool GetAttr(const std::string& name, std::wstring& value) const;
    // The attribute "w:" + name; false and an empty value when it is absent.
    bool GetWordAttr(const std::string& name, std::string& value) const;
    bool GetWordAttrW(const std::string& name, std::wstring& value) const;

    // The first matching child, or the shared empty element.
    TXML* FindChild(std::string_view name) const;
    TXML* FindChildWithAttr(std::string_view name, const std::string& attrName, const std::wstring& value) const;
    TXML* FindChildByTag(int32_t tag) const;

    // Writes the tree to the root's file name, replacing the file only after a complete write (file
    // errors raise EAbort). With keepInMemory an empty file is created and the bytes become the Zip
    // writer's in-memory file for that path.
    void SaveToFile(const std::string& header, int capacityHint, bool keepInMemory);

private:
    friend TXML* NewXMLElement();
    friend TXML* XMLEmpty();
    friend void ReleaseXMLTree(TXML* element);
    friend class TXMLArena;
    void ResetForPool();

    // kOwnName and kOwnText: the name or text is the element's own string (owned_), not the view.
    enum : uint8_t { kSpacePreserve = 1, kEmpty = 2, kArenaRoot = 4, kOwnName = 8, kOwnText = 16 };
    // A pooled element keeps a text block up to this many characters for its next text.
    static constexpr size_t kKeptTextCapacity = 512;

    // What an element holds of its own: a built element's name and text, a text changed after the read, the
    // file name of a root. A read element has none, which keeps it small: a large part reads a million of them.
    struct TOwned {
        std::string name;  // with its namespace prefix, "w:p"
        std::wstring text;
        std::string fileName;
    };
    TOwned& Own();

    std::string_view nameView_;  // into the read block, unless kOwnName
    std::wstring_view textView_;
    int32_t firstAttr_ = -1;  // invariant: firstAttr_ == -1, or firstAttr_ <= lastAttr_ index the attribute lists
    int32_t lastAttr_ = -1;
    int32_t tag_ = 0;  // callers' number; a non-zero low byte writes the element as a marker comment
    uint8_t flags_ = 0;
    uint16_t nameCode_ = 0;  // NameCode() + 1
    TXMLArena* arena_ = nullptr;  // the block a read element lives in; the root's flags say it owns it
    std::unique_ptr<TOwned> owned_;
};

// The shared empty element: no name, text, children or attributes; never released.
TXML* XMLEmpty();
// An element from the pool (or a new one) with everything reset.
TXML* NewXMLElement();
// Returns a tree to the pool, children first; the shared empty element is left alone. Outside every
// TXMLAttributesScope the elements are destroyed instead. The root of a read tree gives back its whole block
// at once; any other read element stays until its root goes.
void ReleaseXMLTree(TXML* element);
// Destroys every pooled element; the last TXMLAttributesScope to close does this.
void ClearXMLPool();
int PooledXMLCount();

// The attribute names and values of every element live in two process-wide parallel lists, which a
// format creates before it reads or builds trees and frees afterwards; scopes nest. An element owns
// one run of entries, so it adds all its attributes before another element adds any.
class TXMLAttributesScope {
public:
    TXMLAttributesScope();
    ~TXMLAttributesScope();
    TXMLAttributesScope(const TXMLAttributesScope&) = delete;
    TXMLAttributesScope& operator=(const TXMLAttributesScope&) = delete;
};
int XMLAttributeListCount();
// A name's index among the attribute names, for AddAttrByIndex: a reader that meets one name again and again
// looks it up once. Good while XMLAttributeListsGeneration stays the same (the lists freed, it changes).
uint32_t XMLAttrNameIndex(std::string_view name);
uint32_t XMLAttributeListsGeneration();
// Drops the entries from count on: only for the elements that own them, when they are gone.
void TrimXMLAttributeLists(int count);

// Process-wide switches that the formats set around their reading or writing.
struct TXMLSwitches {
    bool trimText = false;         // reader: trim spaces from text outside xml:space="preserve"
    bool openDocument = false;     // reader: trimming decided by element name; xml:space ignored
    bool contentChildren = false;  // reader: each run of text becomes a "content:vmq" child
    bool lineBreaks = false;       // writer: CR LF before elements and end tags of parents, where no text is
    // reader: asked once per distinct element name of a read (not per element), the answer kept on each element
    // of that name as its NameCode(), so a format dispatching on names need not look each one up; 0 to 65534.
    int (*nameCode)(std::string_view name) = nullptr;
};
TXMLSwitches& XMLSwitches();

// Restores the switches on every way out of a scope.
class TXMLSwitchesScope {
public:
    TXMLSwitchesScope() : saved_(XMLSwitches()) {}
    ~TXMLSwitchesScope() { XMLSwitches() = saved_; }
    TXMLSwitchesScope(const TXMLSwitchesScope&) = delete;
    TXMLSwitchesScope& operator=(const TXMLSwitchesScope&) = delete;

private:
    TXMLSwitches saved_;
};

// Elements nest at most this deep; the reader stops at a deeper one.
constexpr int kMaxXMLDepth = 512;

// How a parse went: the reader always returns what it could build; the status says what stopped it.
struct TXMLParseResult {
    enum Status { ok, noElement, unclosed, tooDeep, fileError };
    Status status = ok;
    size_t offset = 0;  // where the problem was found
    // Every namespace declaration read, in order: the prefix ("" for the default namespace) and the URI. Readers
    // that map prefixes ask this instead of searching the bytes again.
    std::vector<std::pair<std::string, std::wstring>> namespaces;
};

// The first top-level element of UTF-8 bytes, or the shared empty element.
TXML* ParseXML(std::string_view bytes, TXMLParseResult* result = nullptr);
// The root element of a file (its file name set, appended to list when given), or the shared empty
// element when the file cannot be read or holds no element.
TXML* LoadXMLFile(const std::string& fileName, TList* list = nullptr, TXMLParseResult* result = nullptr);
// The header followed by the tree in UTF-8.
std::string WriteXML(const TXML* root, std::string_view header, size_t capacityHint = 0);

// A large part read a child at a time: the bytes are read up to the content of the element pick chooses, then
// that element's children are handed out one by one, each destroyed (its memory reused) when the next is asked
// for, so that the whole tree never lives at once. Without an element picked the whole tree is read at once.
class TXMLChildStream {
public:
    // Asked as each element's content begins, down to a few levels: path[0] is the root, path[depth - 1] the
    // element, its attributes read; result the declarations read so far.
    using TPick = bool (*)(void* context, TXML* const* path, size_t depth, const TXMLParseResult& result);
    TXMLChildStream(std::string bytes, TPick pick, void* context);
    // The bytes asked for a piece at a time as the read goes on (up to room at to; 0 once there are no more), so
    // that they are never all held at once; size: how many are expected, for the progress and the first memory.
    using TRead = size_t (*)(void* source, char* to, size_t room);
    TXMLChildStream(TRead read, void* source, size_t size, TPick pick, void* context);
    ~TXMLChildStream();
    TXMLChildStream(const TXMLChildStream&) = delete;
    TXMLChildStream& operator=(const TXMLChildStream&) = delete;

    // The root, owned by the caller as ParseXML's is. While children are handed out, the elements from the root
    // down to the streamed one hold the children read so far, and the streamed one none and no text.
    TXML* Root() const { return root_; }
    // The element picked, or the shared empty element.
    TXML* Streamed() const;
    // Its next child, whole, or nil after the last; the child handed out before is gone.
    TXML* Next();
    // Reads the rest of the bytes; the root is then whole, but for the children handed out.
    TXML* Finish();
    const TXMLParseResult& Result() const;
    // Bytes read so far, of Size().
    size_t Offset() const;
    size_t Size() const;

private:
    struct TState;
    std::unique_ptr<TState> state_;
    TXML* root_ = nullptr;
    bool finished_ = false;
};
