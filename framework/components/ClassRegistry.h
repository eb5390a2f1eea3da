// TClassInfo: a class that form resources can name (its name, ancestor, virtual constructor,
// published properties, fields and handler methods), and the process-wide registry of such classes.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/components/PropInfo.h"

class TComponent;
class TObject;

// ASCII letters compared without case, every other byte exactly; lengths must be equal.
bool SameIdentifier(std::string_view a, std::string_view b);

// A field of a form class that holds the component of the same name (Button1 for "Button1").
struct TPublishedField {
    std::string name;
    // Stores value (nil clears) into owner's field; a component of another class leaves the field
    // as it is and answers false.
    bool (*assign)(TObject* owner, TComponent* value) = nullptr;
};

class TClassInfo {
public:
    using TCreator = TComponent* (*)(TComponent* owner);

    TClassInfo(std::string name, const TClassInfo* parent, TCreator create, std::vector<TPropInfo> properties = {},
               std::vector<TPublishedField> fields = {}, std::vector<TPublishedMethod> methods = {});
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const std::string& Name() const { return name_; }
    // The ancestor; nil only for TPersistent.
    const TClassInfo* Parent() const { return parent_; }
    // The virtual constructor; nil for a class that cannot be created by name.
    TCreator Creator() const { return create_; }
    TComponent* Create(TComponent* owner) const { return create_ ? create_(owner) : nullptr; }
    // This class's own tables, without the ancestors'.
    const std::vector<TPropInfo>& Properties() const { return properties_; }
    const std::vector<TPublishedField>& Fields() const { return fields_; }
    const std::vector<TPublishedMethod>& Methods() const { return methods_; }

    // True for this class and each descendant of other.
    bool InheritsFrom(const TClassInfo& other) const;
    // Searched in this class, then in each ancestor; names compared with SameIdentifier.
    const TPublishedField* FindField(std::string_view name) const;
    const TPublishedMethod* FindMethod(std::string_view name) const;

private:
    std::string name_;
    const TClassInfo* parent_;
    TCreator create_;
    std::vector<TPropInfo> properties_;
    std::vector<TPublishedField> fields_;
    std::vector<TPublishedMethod> methods_;
};

// The root of the class chains: TPersistent publishes nothing and cannot be created by name.
const TClassInfo& PersistentClassInfo();

// The virtual constructor of a component class with a public T(TComponent* owner).
template <class T>
TClassInfo::TCreator ClassCreator() {
    return [](TComponent* owner) -> TComponent* { return new T(owner); };
}

// Registers the class and every ancestor up to TPersistent that is not registered yet (ancestors
// first); a registered class is not registered again.
void RegisterClassChain(const TClassInfo& cls);
void RegisterClassList(std::initializer_list<const TClassInfo*> classes);
// The registered class of that name (SameIdentifier), newest registration first; nil when none.
const TClassInfo* FindRegisteredClass(std::string_view name);
bool IsClassRegistered(const TClassInfo& cls);
int RegisteredClassCount();

// ---------------------------------------------------------------- builders for form classes

namespace class_detail {
template <class T>
struct MethodTraits;
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...)> {
    using Class = C;
    using Signature = R(A...);
};
template <class T>
struct FieldTraits;
template <class C, class T>
struct FieldTraits<T* C::*> {
    using Class = C;
    using Pointee = T;
};
}  // namespace class_detail

// PublishField<&TMyForm::okButton_>("OKButton"): the field that the component named "OKButton"
// fills when it gets its name.
template <auto Field>
TPublishedField PublishField(const char* name) {
    using Traits = class_detail::FieldTraits<decltype(Field)>;
    using C = typename Traits::Class;
    using T = typename Traits::Pointee;
    return {name, [](TObject* owner, TComponent* value) -> bool {
                T* typed = nullptr;
                if (value) {
                    typed = dynamic_cast<T*>(value);
                    if (!typed) return false;
                }
                static_cast<C*>(owner)->*Field = typed;
                return true;
            }};
}

// PublishMethod<&TMyForm::FormClick>("FormClick"): a handler that event properties can name.
template <auto Method>
TPublishedMethod PublishMethod(const char* name) {
    using Traits = class_detail::MethodTraits<decltype(Method)>;
    using C = typename Traits::Class;
    using Sig = typename Traits::Signature;
    return {name, &typeid(Sig), [](TObject* data, void* event) {
                C* target = static_cast<C*>(data);
                *static_cast<std::function<Sig>*>(event) = [target](auto&&... args) {
                    return (target->*Method)(std::forward<decltype(args)>(args)...);
                };
            }};
}
