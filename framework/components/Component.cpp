// TComponent: ownership, names, the owner's fields and the notifications of freeing.
#include "framework/components/Component.h"

#include "framework/components/FormReader.h"

namespace {

int64_t gOwnedNamesCompared = 0;  // never reset: callers compare two readings

}  // namespace

const TClassInfo& TComponent::StaticClass() {
    static const TClassInfo info("TComponent", &PersistentClassInfo(), ClassCreator<TComponent>(),
                                 {Published<&TComponent::name_, &TComponent::SetName>("Name", StringType())});
    return info;
}

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->AdoptComponent(this);
}

// The watchers hear first, while this component is still whole; then the owned components go, each
// already detached so that it does not try to leave a list that is being torn down; last this one
// leaves its owner. A component freed while a form reader still holds it for AfterFormLoad leaves
// that list too, so the pass never reaches a freed component.
TComponent::~TComponent() {
    if (TList* watchers = watchers_) {
        watchers_ = nullptr;
        for (int i = 0; i < watchers->Count(); ++i) {
            static_cast<TComponent*>((*watchers)[i])->ComponentNotify(this, opRemove);
        }
        ReleaseList(watchers);
    }
    MarkDestroying();
    FreeOwnedComponents();
    if (state_ & csLoading) ForgetLoadedComponent(this);
    if (owner_) owner_->ReleaseComponent(this);
}

void TComponent::AfterFormLoad() {
    state_ &= static_cast<uint8_t>(~csLoading);
}

// Walked from the last owned component to the first; a component that leaves the list meanwhile
// shortens the walk instead of being read past the end.
void TComponent::ComponentNotify(TComponent* component, TComponentOperation operation) {
    if (operation == opRemove) RemoveWatcher(component);
    for (int i = OwnedCount(); i-- > 0;) {
        if (i < OwnedCount()) Owned(i)->ComponentNotify(component, operation);
    }
}

void TComponent::ReadFromForm(TReader& reader) {
    reader.ReadComponentData(this);
}

void TComponent::EnumChildComponents(TComponent*, const std::function<void(TComponent*)>&) {}

void TComponent::AttachToParent(TComponent*) {}

TComponent* TComponent::ParentComponent() const {
    return nullptr;
}

void TComponent::SetName(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    SetOwnerField(true);
}

void TComponent::AdoptComponent(TComponent* component) {
    if (!owned_) owned_ = NewList();
    owned_->Add(component);
    component->owner_ = this;
    component->SetOwnerField(true);
    ComponentNotify(component, opInsert);
}

void TComponent::ReleaseComponent(TComponent* component) {
    ComponentNotify(component, opRemove);
    component->SetOwnerField(false);
    component->owner_ = nullptr;
    DetachOwned(component);
}

TComponent* TComponent::FindOwnedByName(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (int i = 0; i < OwnedCount(); ++i) {
        TComponent* c = Owned(i);
        ++gOwnedNamesCompared;
        if (SameIdentifier(c->name_, name)) return c;
    }
    return nullptr;
}

int64_t OwnedNamesCompared() {
    return gOwnedNamesCompared;
}

const char* TComponent::BrokenInvariant() const {
    if (watchers_ && watchers_->Count() == 0) return "TComponent: watchers_ nil or non-empty";
    if (owned_ && owned_->Count() == 0) return "TComponent: owned_ nil or non-empty";
    for (int i = 0; i < OwnedCount(); ++i)
        if (Owned(i)->owner_ != this) return "TComponent: every owned component's owner_ is this";
    for (int i = 0; i < WatcherCount(); ++i) {
        const auto* watcher = static_cast<const TComponent*>((*watchers_)[i]);
        if (!watcher->watchers_ || !watcher->watchers_->Contains(const_cast<TComponent*>(this)))
            return "TComponent: each watcher watches this one back";
    }
    return nullptr;
}

void TComponent::NotifyOnFree(TComponent* other) {
    if (!other || other == this) return;
    if (owner_ && other->owner_ == owner_) return;
    if (watchers_ && watchers_->Contains(other)) return;
    if (!watchers_) watchers_ = NewList();
    watchers_->Add(other);
    other->NotifyOnFree(this);
}

void TComponent::SetOwnerField(bool set) {
    if (!owner_ || name_.empty()) return;
    if (const TPublishedField* field = owner_->ClassInfo().FindField(name_)) {
        field->assign(owner_, set ? this : nullptr);
    }
}

void TComponent::MarkDestroying() {
    if (state_ & csDestroying) return;
    state_ |= csDestroying;
    for (int i = 0; i < OwnedCount(); ++i) Owned(i)->MarkDestroying();
}

void TComponent::FreeOwnedComponents() {
    while (owned_) {
        TComponent* last = static_cast<TComponent*>(owned_->Last());
        last->owner_ = nullptr;
        DetachOwned(last);
        delete last;
    }
}

void TComponent::DetachOwned(TComponent* component) {
    if (!owned_) return;
    owned_->Remove(component);
    if (owned_->Count() == 0) {
        ReleaseList(owned_);
        owned_ = nullptr;
    }
}

void TComponent::RemoveWatcher(TComponent* component) {
    if (!watchers_) return;
    watchers_->Remove(component);
    if (watchers_->Count() == 0) {
        ReleaseList(watchers_);
        watchers_ = nullptr;
    }
}
