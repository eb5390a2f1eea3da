// The form reader: TReader builds components from a "TPF0" form resource and sets their published
// properties by name; ReadFormResources reads every resource of a form's class chain.
//
// The resource bytes are untrusted. Every length is checked against the bytes that remain before
// anything is allocated or skipped, nesting (components inside components, lists inside lists) is
// capped, and data the reader cannot make sense of ends the reading with EAbort. What is not
// malformed but merely unknown (a property nobody publishes, an unknown enumeration, set element or
// handler name, a value of another kind than the property's) is skipped, the property keeping its
// value.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/runtime/Invariants.h"
#include "foundation/runtime/Persistent.h"

class TClassInfo;
class TComponent;
class TList;
class TLoadedListScope;
class TStream;
struct TPropInfo;
struct TPublishedMethod;
struct TTypeInfo;

// The value tags of the format.
enum TValueType : uint8_t {
    vaNull = 0,      // end of a list
    vaList = 1,      // values up to an end tag, which belongs to the list
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,  // 10 bytes, only skipped
    vaString = 6,    // short string
    vaIdent = 7,     // short string
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,   // 32-bit length and bytes, only skipped
    vaSet = 11,      // short strings up to an empty one
    vaLString = 12,  // 32-bit length and 8-bit text
    vaNil = 13,
};

// Flags of a record's optional prefix byte (0xF0 | flags).
enum TFilerFlags : uint8_t { ffInherited = 1, ffChildPos = 2 };

constexpr int kFormReaderBufferSize = 4096;
// Deepest nesting of component records, and of lists inside a value.
constexpr int kMaxFormNesting = 64;
// Most component records one resource may hold; the program's largest forms hold a few hundred.
constexpr int kMaxFormComponents = 16384;

class TReader : public TStoredDataReader {
public:
    // Reads from the stream's current position; the stream is not owned.
    explicit TReader(TStream& stream, int bufferSize = kFormReaderBufferSize);
    // A reader that was not finished (its reading failed) drops its pending references.
    ~TReader() override;
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    // The root record: signature, prefix, class name, name, then ReadFromForm. Without a root one is
    // made of the registered class the record names, with no owner (the caller frees it).
    TComponent* ReadRootComponent(TComponent* root);
    // Resolves the component references, last first (each to the root's owned component of that
    // name, nil when there is none or it is of another class), puts the stream right after the data
    // read and, when this reader made its own loaded list, runs AfterFormLoad on its entries.
    void Finish();

    // What TComponent::ReadFromForm does: the property entries, then the child records with this
    // component as their parent and the root as their owner.
    void ReadComponentData(TComponent* component);
    // One child record: found by name (inherited) or created, then read and added to the loaded list.
    TComponent* ReadComponent();
    // One property entry of object, whose published properties are those of cls.
    void ReadEntry(TPersistent* object, const TClassInfo& cls);
    // The next value into the property, by the property's kind.
    void StoreValue(TObject* object, const TPropInfo& prop);

    // Values.
    int32_t ReadInteger();
    std::string ReadIdent();
    std::string ReadShortString();
    uint32_t ReadSet(const TTypeInfo& setType);
    TValueType ReadValueTag();
    TValueType NextValue();
    // Consumes the next tag when it is tag; otherwise skips that whole value and answers false.
    bool CheckValue(TValueType tag);
    void SkipValue();
    void ReadBuffer(void* destination, int64_t count);

    // TStoredDataReader: the stored data that a class declares for names it does not publish.
    void DefineProperty(const char* name, std::function<void(TStoredDataReader&)> read) override;
    // A value that is not a list is skipped and reads as an empty list.
    void ReadListBegin() override;
    bool EndOfList() override;
    // A short or long string; any other value is malformed here.
    std::string ReadString() override;
    void ReadListEnd() override;

    TComponent* Root() const { return root_; }
    TComponent* Owner() const { return owner_; }
    TComponent* Parent() const { return parent_; }
    // The root class's published handler of that name, or nil.
    static const TPublishedMethod* FindMethod(TComponent* root, std::string_view name);
    // Bytes left to read: buffered and still in the stream.
    int64_t Available() const { return (bufEnd_ - bufPos_) + streamLeft_; }
    const char* BrokenInvariant() const;  // Invariants.h

private:
    friend struct TInvariantProbe<TReader>;
    struct TPropFixup {
        TObject* object;
        const TPropInfo* prop;
        std::string name;
    };
    class TNesting;

    uint8_t PeekByte();
    uint8_t ReadByte();
    void Discard(int64_t count);
    void FillBuffer();
    uint8_t ReadPrefix();
    bool AtEndTag() { return PeekByte() == vaNull; }
    void ReadEndTag();
    void AddToLoaded(TComponent* component);

    TStream& stream_;
    std::unique_ptr<uint8_t[]> buffer_;
    int bufSize_;
    int bufPos_ = 0;  // invariant: 0 <= bufPos_ <= bufEnd_ <= bufSize_
    int bufEnd_ = 0;
    int64_t streamLeft_ = 0;  // stream bytes after the buffered ones
    TComponent* owner_ = nullptr;
    TComponent* parent_ = nullptr;
    std::vector<TPropFixup> fixups_;
    TList* loaded_ = nullptr;  // the current loaded list (ownScope_'s when there was none)
    std::unique_ptr<TLoadedListScope> ownScope_;
    std::string pendingName_;
    bool pending_ = false;
    bool emptyList_ = false;  // ReadListBegin met a value that was not a list
    int nesting_ = 0;         // invariant: 0 <= nesting_ <= kMaxFormNesting
    int components_ = 0;      // records read; invariant: <= kMaxFormComponents
    TComponent* root_ = nullptr;
    bool finished_ = false;
};

// Reads the form resource at the stream's position into root (see TReader::ReadRootComponent) and
// finishes the reader. Inside ReadFormResources the components join its loaded list; otherwise
// AfterFormLoad runs on them once the references are resolved. Answers the root.
TComponent* ReadFormResource(TStream& stream, TComponent* root);

// Reads every form resource (RT_RCDATA named after the class) of the form's class chain, from the
// class below stopClass (or TComponent) down to the form's own, then runs AfterFormLoad on every
// component read, in the order they were read. True when at least one resource was read. Nests: a
// form created while another is read gets its own loaded list.
bool ReadFormResources(TComponent* form, const TClassInfo& stopClass);
// The recursive step: the parent classes' resources first, then this class's.
bool ReadClassResources(TComponent* form, const TClassInfo& cls, const TClassInfo& stopClass);

// Pushes the current loaded list and makes a fresh one current; the destructor pops it back (without
// running AfterFormLoad when RunAfterFormLoad was not called, as after a failed read).
class TLoadedListScope {
public:
    TLoadedListScope();
    ~TLoadedListScope();
    TLoadedListScope(const TLoadedListScope&) = delete;
    TLoadedListScope& operator=(const TLoadedListScope&) = delete;
    // AfterFormLoad on every entry still alive, in the order they were added.
    void RunAfterFormLoad();
    TList& List() { return *list_; }

private:
    TList* list_;
    TList* saved_;
};
// The loaded list of the reading in progress, or nil.
TList* CurrentLoadedList();
// A component freed while it waits for AfterFormLoad leaves every loaded list (TComponent's destructor).
void ForgetLoadedComponent(TComponent* component);
