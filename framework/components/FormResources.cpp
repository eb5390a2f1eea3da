// Form resources of a class chain, the stack of loaded lists, and reading one resource from a stream.
#include <windows.h>

#include <vector>

#include "foundation/List.h"
#include "foundation/streams/Stream.h"
#include "framework/components/ClassRegistry.h"
#include "framework/components/Component.h"
#include "framework/components/FormReader.h"

namespace {

TList* gLoaded = nullptr;  // the current loaded list; nil outside reading
// The lists saved by TLoadedListScope, innermost last (nil entries: no list was current).
std::vector<TList*>& SavedLists() {
    static std::vector<TList*> saved;
    return saved;
}

void Forget(TList* list, TComponent* component) {
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        if ((*list)[i] == component) list->At(i) = nullptr;
    }
}

}  // namespace

TLoadedListScope::TLoadedListScope() : list_(NewList()), saved_(gLoaded) {
    SavedLists().push_back(saved_);
    gLoaded = list_;
}

TLoadedListScope::~TLoadedListScope() {
    gLoaded = saved_;
    SavedLists().pop_back();
    ReleaseList(list_);
}

// An entry freed by an earlier entry's AfterFormLoad is a nil slot by then and is passed over.
void TLoadedListScope::RunAfterFormLoad() {
    for (int i = 0; i < list_->Count(); ++i) {
        if (auto* c = static_cast<TComponent*>((*list_)[i])) c->AfterFormLoad();
    }
}

TList* CurrentLoadedList() {
    return gLoaded;
}

void ForgetLoadedComponent(TComponent* component) {
    Forget(gLoaded, component);
    for (TList* list : SavedLists()) Forget(list, component);
}

TComponent* ReadFormResource(TStream& stream, TComponent* root) {
    TReader reader(stream);
    root = reader.ReadRootComponent(root);
    reader.Finish();
    return root;
}

bool ReadClassResources(TComponent* form, const TClassInfo& cls, const TClassInfo& stopClass) {
    if (&cls == &TComponent::StaticClass() || &cls == &stopClass || !cls.Parent()) return false;
    const bool parentRead = ReadClassResources(form, *cls.Parent(), stopClass);
    const char* name = cls.Name().c_str();
    if (!FindResourceA(GetModuleHandleA(nullptr), name, MAKEINTRESOURCEA(10))) return parentRead;
    TResourceStream stream(name, MAKEINTRESOURCEA(10));
    ReadFormResource(stream, form);
    return true;
}

bool ReadFormResources(TComponent* form, const TClassInfo& stopClass) {
    TLoadedListScope scope;
    const bool read = ReadClassResources(form, form->ClassInfo(), stopClass);
    scope.RunAfterFormLoad();
    return read;
}
