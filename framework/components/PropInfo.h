// Published properties: the descriptions of types and properties through which the form reader
// sets values by name, their lookup, and the typed access to a property of an object.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

class TClassInfo;
class TObject;

enum TTypeKind : uint8_t { tkInteger, tkChar, tkEnumeration, tkSet, tkClass, tkMethod, tkLString };
// The width of an ordinal value: signed and unsigned byte, signed and unsigned 16 bits, 32 bits.
enum TOrdType : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong };

struct TTypeInfo;

// The kind-specific description of a type.
struct TTypeData {
    TOrdType ordType = otSLong;                 // ordinal kinds: integer, char, enumeration, set
    int32_t minValue = INT32_MIN;
    int32_t maxValue = INT32_MAX;
    std::vector<std::string> names;             // enumeration: its element names in order
    const TTypeInfo* compType = nullptr;        // set: its element enumeration (at most 32 elements)
    const TClassInfo& (*classOf)() = nullptr;   // class: its class, asked for when needed
    const std::type_info* signature = nullptr;  // method: the handler's call signature
};

struct TTypeInfo {
    TTypeKind kind = tkInteger;
    std::string name;
    TTypeData data;
};

const TTypeData& TypeDataOf(const TTypeInfo& type);
// The class of a class-reference type.
const TClassInfo& ClassTypeOf(const TTypeInfo& type);
// Bytes of an ordinal width.
int OrdinalSize(TOrdType width);

// The common types. Each lives as long as the process.
const TTypeInfo* IntegerType();   // 32-bit
const TTypeInfo* ShortIntType();  // signed byte
const TTypeInfo* ByteType();      // unsigned byte
const TTypeInfo* SmallIntType();  // signed 16-bit
const TTypeInfo* WordType();      // unsigned 16-bit
const TTypeInfo* CharType();
const TTypeInfo* BooleanType();   // the enumeration False, True
const TTypeInfo* StringType();    // 8-bit string

// Makers of the types of one's own, kept for the life of the process; callers hold the answer in a
// function-local static. An enumeration of up to 256 names is one unsigned byte wide; a set of up
// to 8 elements one byte, up to 16 two, up to 32 four (more elements are not allowed).
const TTypeInfo* MakeOrdinalType(const char* name, TOrdType width, int32_t minValue, int32_t maxValue);
const TTypeInfo* MakeEnumType(const char* name, std::initializer_list<const char*> names);
const TTypeInfo* MakeSetType(const char* name, const TTypeInfo* elementType);
const TTypeInfo* MakeClassType(const char* name, const TClassInfo& (*classOf)());
const TTypeInfo* MakeMethodType(const char* name, const std::type_info& signature);
template <class Signature>
const TTypeInfo* MakeMethodType(const char* name) {
    return MakeMethodType(name, typeid(Signature));
}

// A handler method of a form class that event properties of form resources name.
struct TPublishedMethod {
    std::string name;
    const std::type_info* signature = nullptr;  // the call signature, such as void(TObject*)
    // Stores into *event (a std::function of that signature) a call of the method on data.
    void (*bind)(TObject* data, void* event) = nullptr;
};

// A published handler bound to the object it runs on; a nil method clears an event.
struct TMethod {
    const TPublishedMethod* method = nullptr;
    TObject* data = nullptr;
};

constexpr int32_t kNoIndex = INT32_MIN;

// One published property. Exactly the access functions that fit the type's kind are set; an
// ordinal field is reached through its address and read and written at the type's width.
struct TPropInfo {
    std::string name;
    const TTypeInfo* type = nullptr;
    int32_t index = kNoIndex;  // passed to getter and setter as the first argument when set
    void* (*readField)(TObject*) = nullptr;
    void* (*writeField)(TObject*) = nullptr;
    int32_t (*getOrd)(TObject*, int32_t index) = nullptr;
    void (*setOrd)(TObject*, int32_t index, int32_t value) = nullptr;
    std::string (*getStr)(TObject*, int32_t index) = nullptr;
    void (*setStr)(TObject*, int32_t index, const std::string& value) = nullptr;
    TObject* (*getObj)(TObject*, int32_t index) = nullptr;
    void (*setObj)(TObject*, int32_t index, TObject* value) = nullptr;
    void (*setMethod)(TObject*, int32_t index, const TMethod& method) = nullptr;
    bool (*methodAssigned)(TObject*, int32_t index) = nullptr;
};

// The property of that name (SameIdentifier) in the class, then in each ancestor; nil when none.
const TPropInfo* FindPublishedProperty(const TClassInfo& cls, std::string_view name);
// The position of the element of that name (SameIdentifier), -1 for an empty or unknown name.
int EnumValueOf(const TTypeInfo& enumType, std::string_view name);

// Access. A property without the access asked for reads as 0, "" or nil and ignores writes.
// Ordinal values are widened by the width (signed widths sign-extend, unsigned ones zero-extend);
// through a field only the low byte, the low 16 bits or all 32 bits are stored.
int32_t GetOrdinalProperty(TObject* object, const TPropInfo& prop);
void SetOrdinalProperty(TObject* object, const TPropInfo& prop, int32_t value);
std::string GetStringProperty(TObject* object, const TPropInfo& prop);
void SetStringProperty(TObject* object, const TPropInfo& prop, const std::string& value);
// Object references are pointers and do not fit 32 bits on this platform: they have their own pair.
TObject* GetObjectProperty(TObject* object, const TPropInfo& prop);
// A value that is not of the property's class stores nil.
void SetObjectProperty(TObject* object, const TPropInfo& prop, TObject* value);
// A handler of another call signature than the event's leaves the event as it is.
void SetMethodProperty(TObject* object, const TPropInfo& prop, const TMethod& method);
bool MethodPropertyAssigned(TObject* object, const TPropInfo& prop);

// ---------------------------------------------------------------- builders

namespace prop_detail {

enum class Access { Field, Getter, Setter };

template <class T>
struct Member;
template <class C, class V>
struct Member<V C::*> {
    using Class = C;
    using Value = std::remove_cvref_t<V>;
    static constexpr Access kAccess = Access::Field;
    static constexpr bool kIndexed = false;
};
template <class C, class R>
struct Member<R (C::*)() const> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
    static constexpr Access kAccess = Access::Getter;
    static constexpr bool kIndexed = false;
};
template <class C, class R>
struct Member<R (C::*)()> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
    static constexpr Access kAccess = Access::Getter;
    static constexpr bool kIndexed = false;
};
template <class C, class R>
struct Member<R (C::*)(int32_t) const> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
    static constexpr Access kAccess = Access::Getter;
    static constexpr bool kIndexed = true;
};
template <class C, class A>
struct Member<void (C::*)(A)> {
    using Class = C;
    using Value = std::remove_cvref_t<A>;
    static constexpr Access kAccess = Access::Setter;
    static constexpr bool kIndexed = false;
};
template <class C, class A>
struct Member<void (C::*)(int32_t, A)> {
    using Class = C;
    using Value = std::remove_cvref_t<A>;
    static constexpr Access kAccess = Access::Setter;
    static constexpr bool kIndexed = true;
};

template <class T>
struct IsFunction : std::false_type {};
template <class S>
struct IsFunction<std::function<S>> : std::true_type {
    using Signature = S;
};

template <class V>
constexpr bool kOrdinal = std::is_integral_v<V> || std::is_enum_v<V>;
template <class V>
constexpr bool kObject = std::is_pointer_v<V> && std::is_class_v<std::remove_pointer_t<V>>;

// Reads member M of o as V, calling a getter with the index when it takes one.
template <auto M>
auto Read(TObject* o, int32_t index) {
    using T = Member<decltype(M)>;
    auto* self = static_cast<typename T::Class*>(o);
    if constexpr (T::kAccess == Access::Field) {
        (void)index;
        return self->*M;
    } else if constexpr (T::kIndexed) {
        return (self->*M)(index);
    } else {
        (void)index;
        return (self->*M)();
    }
}

template <auto M, class V>
void Write(TObject* o, int32_t index, V value) {
    using T = Member<decltype(M)>;
    auto* self = static_cast<typename T::Class*>(o);
    if constexpr (T::kAccess == Access::Field) {
        (void)index;
        self->*M = std::move(value);
    } else if constexpr (T::kIndexed) {
        (self->*M)(index, std::move(value));
    } else {
        (void)index;
        (self->*M)(std::move(value));
    }
}

template <class V>
V FromOrdinal(int32_t v) {
    if constexpr (std::is_same_v<V, bool>) {
        return v != 0;
    } else {
        return static_cast<V>(v);
    }
}

template <auto R>
void SetReadAccess(TPropInfo& p) {
    using T = Member<decltype(R)>;
    using V = typename T::Value;
    static_assert(T::kAccess != Access::Setter, "the read access is a field or a getter");
    if constexpr (kOrdinal<V>) {
        if constexpr (T::kAccess == Access::Field) {
            if (OrdinalSize(p.type->data.ordType) == static_cast<int>(sizeof(V))) {
                p.readField = [](TObject* o) -> void* { return &(static_cast<typename T::Class*>(o)->*R); };
                return;
            }
        }
        p.getOrd = [](TObject* o, int32_t index) -> int32_t { return static_cast<int32_t>(Read<R>(o, index)); };
    } else if constexpr (std::is_same_v<V, std::string>) {
        p.getStr = [](TObject* o, int32_t index) -> std::string { return Read<R>(o, index); };
    } else if constexpr (kObject<V>) {
        p.getObj = [](TObject* o, int32_t index) -> TObject* { return Read<R>(o, index); };
    } else if constexpr (IsFunction<V>::value) {
        static_assert(T::kAccess == Access::Field, "events are fields");
        p.methodAssigned = [](TObject* o, int32_t) -> bool {
            return static_cast<bool>(static_cast<typename T::Class*>(o)->*R);
        };
    } else {
        static_assert(kOrdinal<V>, "a published property is ordinal, a string, an object or an event");
    }
}

template <auto W>
void SetWriteAccess(TPropInfo& p) {
    using T = Member<decltype(W)>;
    using V = typename T::Value;
    static_assert(T::kAccess != Access::Getter, "the write access is a field or a setter");
    if constexpr (kOrdinal<V>) {
        if constexpr (T::kAccess == Access::Field) {
            if (OrdinalSize(p.type->data.ordType) == static_cast<int>(sizeof(V))) {
                p.writeField = [](TObject* o) -> void* { return &(static_cast<typename T::Class*>(o)->*W); };
                return;
            }
        }
        p.setOrd = [](TObject* o, int32_t index, int32_t v) { Write<W, V>(o, index, FromOrdinal<V>(v)); };
    } else if constexpr (std::is_same_v<V, std::string>) {
        p.setStr = [](TObject* o, int32_t index, const std::string& v) { Write<W, V>(o, index, v); };
    } else if constexpr (kObject<V>) {
        p.setObj = [](TObject* o, int32_t index, TObject* v) {
            Write<W, V>(o, index, v ? dynamic_cast<V>(v) : nullptr);
        };
    } else if constexpr (IsFunction<V>::value) {
        static_assert(T::kAccess == Access::Field, "events are fields");
        p.setMethod = [](TObject* o, int32_t, const TMethod& m) {
            V& event = static_cast<typename T::Class*>(o)->*W;
            if (!m.method) {
                event = nullptr;
            } else if (m.method->signature && *m.method->signature == typeid(typename IsFunction<V>::Signature)) {
                m.method->bind(m.data, &event);
            }
        };
    } else {
        static_assert(kOrdinal<V>, "a published property is ordinal, a string, an object or an event");
    }
}

}  // namespace prop_detail

// Published<&TControl::hint_>("Hint", StringType()): read and written through the field.
// Published<&TControl::left_, &TControl::SetLeft>("Left", IntegerType()): read from the field,
// written through the setter. Getters and setters may take the
// index (int32_t) first; a getter without an index may also be non-const. Pass nullptr as the write
// access of a read-only property.
template <auto Read, auto Write = Read>
TPropInfo Published(const char* name, const TTypeInfo* type, int32_t index = kNoIndex) {
    TPropInfo p;
    p.name = name;
    p.type = type;
    p.index = index;
    prop_detail::SetReadAccess<Read>(p);
    if constexpr (!std::is_same_v<decltype(Write), std::nullptr_t>) {
        if constexpr (prop_detail::Member<decltype(Write)>::kAccess != prop_detail::Access::Getter)
            prop_detail::SetWriteAccess<Write>(p);
    }
    return p;
}
