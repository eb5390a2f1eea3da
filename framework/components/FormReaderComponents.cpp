// TReader: component records, property entries, values stored by property kind, and references
// resolved by name once the whole resource is read.
#include <cstring>
#include <unordered_map>

#include "foundation/runtime/Errors.h"
#include "foundation/List.h"
#include "foundation/streams/Stream.h"
#include "framework/components/ClassRegistry.h"
#include "framework/components/Component.h"
#include "framework/components/FormReader.h"
#include "framework/components/FormReaderInternal.h"
#include "framework/components/PropInfo.h"

namespace {

// The identifier with its ASCII letters in lower case: equal for names SameIdentifier takes as equal.
std::string FoldedIdentifier(std::string_view name) {
    std::string s(name);
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return s;
}

// The class whose published properties an object has: a component knows its own; any other object
// is taken as the class of the property that led to it.
const TClassInfo& ClassOfObject(TObject* object, const TClassInfo& declared) {
    if (auto* component = dynamic_cast<TComponent*>(object)) return component->ClassInfo();
    return declared;
}

}  // namespace

uint8_t TReader::ReadPrefix() {
    uint8_t flags = 0;
    if ((PeekByte() & 0xF0) == 0xF0) {
        flags = ReadByte() & 0x0F;
        if (flags & ffChildPos) ReadInteger();  // the child position is read and ignored
    }
    return flags;
}

void TReader::AddToLoaded(TComponent* component) {
    // A component named by several resources of a class chain (the form, inherited records) gets
    // one AfterFormLoad, not one per resource.
    if (!loaded_->Contains(component)) loaded_->Add(component);
}

// The signature is checked: bytes that do not start like a form resource are not one.
TComponent* TReader::ReadRootComponent(TComponent* root) {
    char signature[4];
    ReadBuffer(signature, 4);
    if (std::memcmp(signature, "TPF0", 4) != 0) Abort();
    ReadPrefix();
    const std::string className = ReadShortString();
    TComponent* made = nullptr;
    if (!root) {
        const TClassInfo* cls = FindRegisteredClass(className);
        if (!cls || !cls->Creator()) Abort();
        root = made = cls->Create(nullptr);
    }
    try {
        root->SetName(ReadShortString());
        root_ = root;
        if (!CurrentLoadedList()) ownScope_ = std::make_unique<TLoadedListScope>();
        loaded_ = CurrentLoadedList();
        AddToLoaded(root);
        owner_ = root;
        root->SetStateBits(csLoading | csReading);
        root->ReadFromForm(*this);
        root->ClearStateBits(csReading);
    } catch (...) {
        if (made) {
            root_ = nullptr;
            delete made;
        } else {
            root->ClearStateBits(csReading);
        }
        throw;
    }
    return root;
}

void TReader::ReadComponentData(TComponent* component) {
    TNesting level(*this);
    while (!AtEndTag()) ReadEntry(component, component->ClassInfo());
    ReadEndTag();
    TComponent* savedOwner = owner_;
    TComponent* savedParent = parent_;
    owner_ = root_;
    parent_ = component;
    while (!AtEndTag()) ReadComponent();
    ReadEndTag();
    owner_ = savedOwner;
    parent_ = savedParent;
}

TComponent* TReader::ReadComponent() {
    if (components_ >= kMaxFormComponents) Abort();  // the count stays within the cap
    ++components_;
    const uint8_t flags = ReadPrefix();
    const std::string className = ReadShortString();
    const std::string name = ReadShortString();
    TComponent* savedParent = parent_;
    TComponent* component;
    if (flags & ffInherited) {
        component = root_ ? root_->FindOwnedByName(name) : nullptr;
        if (!component) Abort();  // an inherited record must name a component that exists
        parent_ = component->ParentComponent();
    } else {
        const TClassInfo* cls = FindRegisteredClass(className);
        if (!cls || !cls->Creator()) Abort();
        component = cls->Create(owner_);
        component->SetStateBits(csLoading);
        component->AttachToParent(parent_);
        component->SetName(name);
    }
    component->SetStateBits(csLoading | csReading);
    component->ReadFromForm(*this);
    component->ClearStateBits(csReading);
    // Only a component found by name can be in the loaded list already.
    if (flags & ffInherited) {
        AddToLoaded(component);
    } else {
        loaded_->Add(component);
    }
    parent_ = savedParent;
    return component;
}

// A dotted name walks class-reference properties ("Font.Style"); a part that is not one, or leads
// to nil, makes the entry's value skipped.
void TReader::ReadEntry(TPersistent* object, const TClassInfo& cls) {
    const std::string path = ReadShortString();
    TObject* target = object;
    const TClassInfo* targetClass = &cls;
    size_t start = 0;
    for (size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1) {
        const TPropInfo* prop = FindPublishedProperty(*targetClass, std::string_view(path).substr(start, dot - start));
        TObject* next = prop && prop->type->kind == tkClass ? GetObjectProperty(target, *prop) : nullptr;
        if (!next) {
            SkipValue();
            return;
        }
        targetClass = &ClassOfObject(next, ClassTypeOf(*prop->type));
        target = next;
    }
    pendingName_ = path.substr(start);
    pending_ = true;
    if (const TPropInfo* prop = FindPublishedProperty(*targetClass, pendingName_)) {
        pending_ = false;
        pendingName_.clear();
        StoreValue(target, *prop);
        return;
    }
    if (auto* persistent = dynamic_cast<TPersistent*>(target)) persistent->DeclareStoredData(*this);
    emptyList_ = false;  // a read procedure that left a skipped list unfinished does not leak it
    if (pending_) {
        pending_ = false;
        pendingName_.clear();
        SkipValue();
    }
}

// A value of another kind than the property's is skipped and the property keeps its value; so does
// an enumeration name that is not an element (storing -1 would put an out-of-range value in a field
// that tables are indexed by).
void TReader::StoreValue(TObject* object, const TPropInfo& prop) {
    const TValueType next = NextValue();
    switch (prop.type->kind) {
        case tkInteger:
            if (next == vaInt8 || next == vaInt16 || next == vaInt32) {
                SetOrdinalProperty(object, prop, ReadInteger());
            } else {
                SkipValue();
            }
            return;
        case tkChar:
            if (next == vaString) {
                ReadValueTag();
                const uint8_t length = ReadByte();
                if (length == 1) {
                    SetOrdinalProperty(object, prop, static_cast<int32_t>(ReadByte()));
                } else {
                    Discard(length);
                }
            } else {
                SkipValue();
            }
            return;
        case tkEnumeration:
            if (next == vaIdent || next == vaFalse || next == vaTrue || next == vaNil) {
                const int value = EnumValueOf(*prop.type, ReadIdent());
                if (value >= 0) SetOrdinalProperty(object, prop, value);
            } else {
                SkipValue();
            }
            return;
        case tkSet:
            if (next == vaSet) {
                SetOrdinalProperty(object, prop, static_cast<int32_t>(ReadSet(*prop.type)));
            } else {
                SkipValue();
            }
            return;
        case tkClass:
            if (next == vaNil) {
                ReadValueTag();
                SetObjectProperty(object, prop, nullptr);
            } else if (next == vaIdent) {
                fixups_.push_back({object, &prop, ReadIdent()});
            } else {
                SkipValue();
            }
            return;
        case tkMethod:
            if (next == vaNil) {
                ReadValueTag();
                SetMethodProperty(object, prop, TMethod{});
            } else if (next == vaIdent) {
                if (const TPublishedMethod* method = FindMethod(root_, ReadIdent()))
                    SetMethodProperty(object, prop, TMethod{method, root_});
            } else {
                SkipValue();
            }
            return;
        case tkLString:
            if (next == vaString || next == vaLString) {
                SetStringProperty(object, prop, ReadString());
            } else {
                SkipValue();
            }
            return;
    }
    SkipValue();
}

const TPublishedMethod* TReader::FindMethod(TComponent* root, std::string_view name) {
    return root ? root->ClassInfo().FindMethod(name) : nullptr;
}

// References resolve only after the whole resource is read, so a reference may name a component
// that comes later; AfterFormLoad of this reader's own list runs after them. The names are looked up
// in one table of the root's components (the first of a name, as FindOwnedByName finds it), so that
// many references cost no more than reading them did.
void TReader::Finish() {
    if (finished_) return;
    finished_ = true;
    std::vector<TPropFixup> fixups = std::move(fixups_);
    fixups_.clear();
    std::unordered_map<std::string, TComponent*> byName;
    if (root_ && !fixups.empty()) {
        for (int i = 0; i < root_->OwnedCount(); ++i) {
            TComponent* c = root_->Owned(i);
            if (!c->Name().empty()) byName.emplace(FoldedIdentifier(c->Name()), c);
        }
    }
    for (size_t i = fixups.size(); i-- > 0;) {
        const TPropFixup& f = fixups[i];
        const auto found = byName.find(FoldedIdentifier(f.name));
        SetObjectProperty(f.object, *f.prop, found != byName.end() ? found->second : nullptr);
    }
    if (bufEnd_ > bufPos_) stream_.Seek(-(bufEnd_ - bufPos_), TStream::soCurrent);
    bufPos_ = bufEnd_ = 0;
    if (ownScope_) {
        std::unique_ptr<TLoadedListScope> scope = std::move(ownScope_);
        scope->RunAfterFormLoad();
    }
}
