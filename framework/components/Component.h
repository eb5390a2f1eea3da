// TComponent: the base of every window, control, menu and form: an owner, a name, the components
// it owns (freed with it, the last first) and the components that want to hear when it is freed.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/runtime/Invariants.h"
#include "foundation/List.h"
#include "foundation/runtime/Persistent.h"
#include "framework/components/ClassRegistry.h"

class TReader;

// Bits of TComponent::ComponentState.
enum TComponentStateBits : uint8_t {
    csLoading = 1,     // created or found by the form reader; cleared by AfterFormLoad
    csReading = 2,     // only while its own ReadFromForm runs
    csDestroying = 8,  // destruction began; never cleared
};

enum TComponentOperation : uint8_t { opInsert = 0, opRemove = 1 };

// Declares the class description of a component class: StaticClass() is defined in the class's .cpp
// (a function-local static TClassInfo), ClassInfo() answers it for objects of the class.
#define VELMORAN_COMPONENT_CLASS()                \
public:                                           \
    static const TClassInfo& StaticClass();       \
    const TClassInfo& ClassInfo() const override { \
        return StaticClass();                     \
    }

// Components are made with new and freed with delete; one with an owner is freed by its owner unless
// it is deleted first (then it leaves its owner). The virtual constructor of a registered class is its
// TClassInfo's Create (ClassCreator<T>): T(TComponent* owner).
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    static const TClassInfo& StaticClass();
    virtual const TClassInfo& ClassInfo() const { return StaticClass(); }
    const std::string& ClassName() const { return ClassInfo().Name(); }

    // Called once the whole form resource has been read; the base clears the loading bit.
    virtual void AfterFormLoad();
    // Told that a component is being inserted (opInsert) or removed (opRemove); the base forgets a
    // removed watched component, then passes the call on to each owned component, the last first.
    virtual void ComponentNotify(TComponent* component, TComponentOperation operation);
    // Reads this component's properties and children; the base calls TReader::ReadComponentData.
    virtual void ReadFromForm(TReader& reader);

    // The form reader's ways into a component tree: the callback sees each child component of root
    // (plain components have none); a new component gets the component it was read under (plain
    // components ignore it); an inherited record continues under ParentComponent (nil here).
    virtual void EnumChildComponents(TComponent* root, const std::function<void(TComponent*)>& callback);
    virtual void AttachToParent(TComponent* parent);
    virtual TComponent* ParentComponent() const;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    // A different name (exact comparison) is stored and fills the owner's published field of that
    // name; the field of the old name keeps its value.
    void SetName(const std::string& name);
    int32_t Tag() const { return tag_; }
    void SetTag(int32_t tag) { tag_ = tag; }
    uint8_t ComponentState() const { return state_; }
    bool IsLoading() const { return (state_ & csLoading) != 0; }
    bool IsDestroying() const { return (state_ & csDestroying) != 0; }
    // The form reader's bits (csLoading, csReading); csDestroying is set only by destruction.
    void SetStateBits(uint8_t bits) { state_ |= bits & (csLoading | csReading); }
    void ClearStateBits(uint8_t bits) { state_ &= static_cast<uint8_t>(~(bits & (csLoading | csReading))); }

    // Ownership. AdoptComponent appends to the owned list and sets the owner, fills the owner's
    // field, then ComponentNotify (opInsert); ReleaseComponent undoes it in reverse.
    void AdoptComponent(TComponent* component);
    void ReleaseComponent(TComponent* component);
    int OwnedCount() const { return owned_ ? owned_->Count() : 0; }
    // In insertion order.
    TComponent* Owned(int index) const { return static_cast<TComponent*>((*owned_)[index]); }
    // The first owned component whose Name equals name ignoring ASCII case; nil for an empty name.
    TComponent* FindOwnedByName(std::string_view name) const;

    // Each of the two is told (ComponentNotify opRemove) when the other is freed. Nothing between
    // components of the same owner: the owner's notice reaches both.
    void NotifyOnFree(TComponent* other);
    int WatcherCount() const { return watchers_ ? watchers_->Count() : 0; }

    const char* BrokenInvariant() const;  // Invariants.h

protected:
    // Stores this component (set) or nil into the owner's published field of this Name.
    void SetOwnerField(bool set);
    // Sets the destroying bit here and on every owned component, recursively.
    void MarkDestroying();
    // Frees the owned components, the last first, each detached from this one before it is freed.
    void FreeOwnedComponents();

private:
    friend struct TInvariantProbe<TComponent>;
    void DetachOwned(TComponent* component);
    void RemoveWatcher(TComponent* component);

    TComponent* owner_ = nullptr;  // not owned
    std::string name_;
    TList* watchers_ = nullptr;    // invariant: nil or non-empty; from the list pool; each watches this one back
    uint8_t state_ = 0;            // TComponentStateBits
    TList* owned_ = nullptr;       // invariant: nil or non-empty; from the list pool; every item's owner_ is this
    int32_t tag_ = 0;
};

// The owned components whose names FindOwnedByName has compared, since the start: lookups by name are linear,
// and the form reader's tests count them.
int64_t OwnedNamesCompared();

// The list pool's trimming, under the name the memory trimming of the main window uses.
inline void EmptyListPool() {
    TrimListPool();
}
