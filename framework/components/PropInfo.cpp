// Published properties: type descriptions, lookup and access.
#include "framework/components/PropInfo.h"

#include <cstring>
#include <deque>
#include <mutex>

#include "framework/components/ClassRegistry.h"

namespace {

// Every type made at run time lives here until the process ends.
std::deque<TTypeInfo>& TypeStore() {
    // A deque never moves its elements when it grows at the end, so the pointers NewType hands out
    // stay valid. As a function-local static, the store is built on first use, even when that
    // happens during the initialisation of another source file.
    static std::deque<TTypeInfo> store;
    return store;
}

std::mutex& TypeStoreLock() {
    static std::mutex lock;
    return lock;
}

// Each call adds a new entry, even for a name already in the store, so a type's identity is its
// pointer. The lock covers only the append and the two fields set here; the makers fill in data
// after its release, while the pointer is still known to them alone.
TTypeInfo* NewType(TTypeKind kind, const char* name) {
    std::lock_guard<std::mutex> guard(TypeStoreLock());
    TTypeInfo& t = TypeStore().emplace_back();
    t.kind = kind;
    t.name = name;
    return &t;
}

// The value as the width keeps it: low byte, low 16 bits or all, sign- or zero-extended.
int32_t Widen(TOrdType width, int32_t v) {
    switch (width) {
        // The cast drops the upper bits and the return to int32_t extends the rest: 200 becomes
        // -56 as otSByte but stays 200 as otUByte, and -1 becomes 65535 as otUWord.
        case otSByte: return static_cast<int8_t>(v);
        case otUByte: return static_cast<uint8_t>(v);
        case otSWord: return static_cast<int16_t>(v);
        case otUWord: return static_cast<uint16_t>(v);
        case otSLong: break;
    }
    return v;
}

}  // namespace

const TTypeData& TypeDataOf(const TTypeInfo& type) {
    return type.data;
}

const TClassInfo& ClassTypeOf(const TTypeInfo& type) {
    // A type without a class function answers with the persistent base class, so the caller gets a
    // reference in either case.
    return type.data.classOf ? type.data.classOf() : PersistentClassInfo();
}

int OrdinalSize(TOrdType width) {
    switch (width) {
        case otSByte:
        case otUByte: return 1;
        case otSWord:
        case otUWord: return 2;
        case otSLong: break;
    }
    return 4;
}

// The range is recorded as given and only describes the type: GetOrdinalProperty and
// SetOrdinalProperty go by the width alone and do not clamp to it.
const TTypeInfo* MakeOrdinalType(const char* name, TOrdType width, int32_t minValue, int32_t maxValue) {
    TTypeInfo* t = NewType(tkInteger, name);
    t->data.ordType = width;
    t->data.minValue = minValue;
    t->data.maxValue = maxValue;
    return t;
}

const TTypeInfo* IntegerType() {
    static const TTypeInfo* t = MakeOrdinalType("Integer", otSLong, INT32_MIN, INT32_MAX);
    return t;
}

const TTypeInfo* ShortIntType() {
    static const TTypeInfo* t = MakeOrdinalType("ShortInt", otSByte, -128, 127);
    return t;
}

const TTypeInfo* ByteType() {
    static const TTypeInfo* t = MakeOrdinalType("Byte", otUByte, 0, 255);
    return t;
}

const TTypeInfo* SmallIntType() {
    static const TTypeInfo* t = MakeOrdinalType("SmallInt", otSWord, -32768, 32767);
    return t;
}

const TTypeInfo* WordType() {
    static const TTypeInfo* t = MakeOrdinalType("Word", otUWord, 0, 65535);
    return t;
}

const TTypeInfo* CharType() {
    // MakeOrdinalType would give the kind tkInteger, so the entry is filled by hand. Doing it in a
    // lambda keeps all of it inside the one-time initialisation of the static, and no caller sees
    // a half-filled type.
    static const TTypeInfo* t = [] {
        TTypeInfo* c = NewType(tkChar, "Char");
        c->data.ordType = otUByte;
        c->data.minValue = 0;
        c->data.maxValue = 255;
        return c;
    }();
    return t;
}

const TTypeInfo* BooleanType() {
    // The order of the names matters: False gets position 0 and True 1, as in a C++ bool. Two
    // names also give a one-byte width, the size of a bool here, so Published can reach bool
    // fields by address.
    static const TTypeInfo* t = MakeEnumType("Boolean", {"False", "True"});
    return t;
}

const TTypeInfo* StringType() {
    static const TTypeInfo* t = NewType(tkLString, "string");
    return t;
}

const TTypeInfo* MakeEnumType(const char* name, std::initializer_list<const char*> names) {
    TTypeInfo* t = NewType(tkEnumeration, name);
    for (const char* n : names) t->data.names.emplace_back(n);
    const int count = static_cast<int>(t->data.names.size());
    // The width must hold the highest position, count - 1: 256 names end at 255 and still fit a
    // byte, while 257 need 16 bits.
    t->data.ordType = count <= 256 ? otUByte : count <= 65536 ? otUWord : otSLong;
    t->data.minValue = 0;
    t->data.maxValue = count - 1;
    return t;
}

const TTypeInfo* MakeSetType(const char* name, const TTypeInfo* elementType) {
    TTypeInfo* t = NewType(tkSet, name);
    t->data.compType = elementType;
    // The element count is read now, so the element type must already have its names. Four
    // elements give one byte, nine give two and seventeen give four; a null element type counts as
    // empty and gives one byte.
    const size_t count = elementType ? elementType->data.names.size() : 0;
    t->data.ordType = count <= 8 ? otUByte : count <= 16 ? otUWord : otSLong;
    return t;
}

const TTypeInfo* MakeClassType(const char* name, const TClassInfo& (*classOf)()) {
    TTypeInfo* t = NewType(tkClass, name);
    t->data.classOf = classOf;
    return t;
}

const TTypeInfo* MakeMethodType(const char* name, const std::type_info& signature) {
    TTypeInfo* t = NewType(tkMethod, name);
    // Only the address is kept. Objects named by typeid last as long as the program, so the
    // pointer does not dangle.
    t->data.signature = &signature;
    return t;
}

const TPropInfo* FindPublishedProperty(const TClassInfo& cls, std::string_view name) {
    // The search starts at the class itself, so a property published again in a descendant hides
    // the ancestor's entry of the same name.
    for (const TClassInfo* c = &cls; c; c = c->Parent()) {
        for (const TPropInfo& p : c->Properties()) {
            if (SameIdentifier(p.name, name)) return &p;
        }
    }
    return nullptr;
}

int EnumValueOf(const TTypeInfo& enumType, std::string_view name) {
    if (name.empty()) return -1;
    const std::vector<std::string>& names = enumType.data.names;
    // The position found is also the ordinal value, because MakeEnumType numbers from 0. A type
    // without names ends at -1.
    for (size_t i = 0; i < names.size(); ++i) {
        if (SameIdentifier(names[i], name)) return static_cast<int>(i);
    }
    return -1;
}

int32_t GetOrdinalProperty(TObject* object, const TPropInfo& prop) {
    const TOrdType width = prop.type->data.ordType;
    if (prop.readField) {
        // The copy fills only the low bytes on little-endian Windows, so the rest must start as
        // zero. Widen then restores the sign: a ShortInt field holding -2 is the byte 0xFE,
        // arrives as 254 and leaves as -2.
        int32_t v = 0;
        std::memcpy(&v, prop.readField(object), static_cast<size_t>(OrdinalSize(width)));
        return Widen(width, v);
    }
    if (prop.getOrd) return Widen(width, prop.getOrd(object, prop.index));
    return 0;
}

// Through a field only the bytes of the width change, so the neighbouring fields keep their values.
void SetOrdinalProperty(TObject* object, const TPropInfo& prop, int32_t value) {
    const TOrdType width = prop.type->data.ordType;
    if (prop.writeField) {
        // The first bytes of value are its low ones on this platform, so 300 written at one byte
        // stores 44. Published sets writeField only when the field's size equals the width, which
        // keeps the copy inside the field.
        std::memcpy(prop.writeField(object), &value, static_cast<size_t>(OrdinalSize(width)));
    } else if (prop.setOrd) {
        // The setter receives the value as the width would hold it, the same number a field of
        // that width would give back.
        prop.setOrd(object, prop.index, Widen(width, value));
    }
}

std::string GetStringProperty(TObject* object, const TPropInfo& prop) {
    // The index is passed even when it is kNoIndex; the access function made by Published drops it
    // unless the getter takes one.
    return prop.getStr ? prop.getStr(object, prop.index) : std::string();
}

void SetStringProperty(TObject* object, const TPropInfo& prop, const std::string& value) {
    if (prop.setStr) prop.setStr(object, prop.index, value);
}

TObject* GetObjectProperty(TObject* object, const TPropInfo& prop) {
    return prop.getObj ? prop.getObj(object, prop.index) : nullptr;
}

void SetObjectProperty(TObject* object, const TPropInfo& prop, TObject* value) {
    if (prop.setObj) prop.setObj(object, prop.index, value);
}

void SetMethodProperty(TObject* object, const TPropInfo& prop, const TMethod& method) {
    if (prop.setMethod) prop.setMethod(object, prop.index, method);
}

bool MethodPropertyAssigned(TObject* object, const TPropInfo& prop) {
    return prop.methodAssigned && prop.methodAssigned(object, prop.index);
}
