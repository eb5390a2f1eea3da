// The class descriptions and the process-wide registry of the classes form resources name.
#include "framework/components/ClassRegistry.h"

#include <vector>

namespace {

// In registration order; the newest is searched first.
std::vector<const TClassInfo*>& Registry() {
    // Being local to the function, the vector is built on the first call, so a class can register
    // from another file's static initializer. It stores bare pointers: a registered description
    // must outlive every lookup.
    static std::vector<const TClassInfo*> registry;
    return registry;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace

// Only ASCII letters fold: identifiers in form resources are ASCII, and folding other bytes (or
// ignoring bit 5 of them) would make "[" equal "{".
bool SameIdentifier(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// The parent is kept by address, not copied, so it must outlive this description.
TClassInfo::TClassInfo(std::string name, const TClassInfo* parent, TCreator create, std::vector<TPropInfo> properties,
                       std::vector<TPublishedField> fields, std::vector<TPublishedMethod> methods)
    : name_(std::move(name)),
      parent_(parent),
      create_(create),
      properties_(std::move(properties)),
      fields_(std::move(fields)),
      methods_(std::move(methods)) {}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
    // Descriptions are compared by address, so an equal name alone does not make a class an
    // ancestor.
    for (const TClassInfo* c = this; c; c = c->parent_) {
        if (c == &other) return true;
    }
    return false;
}

const TPublishedField* TClassInfo::FindField(std::string_view name) const {
    // The class's own table comes before its ancestors', so a redeclared name hides the inherited
    // one. The result points into that table and lives as long as the description.
    for (const TClassInfo* c = this; c; c = c->parent_) {
        for (const TPublishedField& f : c->fields_) {
            if (SameIdentifier(f.name, name)) return &f;
        }
    }
    return nullptr;
}

const TPublishedMethod* TClassInfo::FindMethod(std::string_view name) const {
    for (const TClassInfo* c = this; c; c = c->parent_) {
        for (const TPublishedMethod& m : c->methods_) {
            if (SameIdentifier(m.name, name)) return &m;
        }
    }
    return nullptr;
}

const TClassInfo& PersistentClassInfo() {
    static const TClassInfo info("TPersistent", nullptr, nullptr);
    return info;
}

bool IsClassRegistered(const TClassInfo& cls) {
    for (const TClassInfo* c : Registry()) {
        // Identity decides here, not the name: two descriptions with the same name can both be
        // registered.
        if (c == &cls) return true;
    }
    return false;
}

int RegisteredClassCount() {
    return static_cast<int>(Registry().size());
}

void RegisterClassChain(const TClassInfo& cls) {
    if (IsClassRegistered(cls)) return;
    // The recursion stops at a registered ancestor or at the root. With an empty registry,
    // registering TComponent adds TPersistent first, then TComponent, giving a count of 2.
    if (cls.Parent()) RegisterClassChain(*cls.Parent());
    Registry().push_back(&cls);
}

void RegisterClassList(std::initializer_list<const TClassInfo*> classes) {
    for (const TClassInfo* c : classes) {
        if (c) RegisterClassChain(*c);
    }
}

const TClassInfo* FindRegisteredClass(std::string_view name) {
    const std::vector<const TClassInfo*>& registry = Registry();
    // The test precedes the decrement, so the unsigned index never wraps inside the body: size 2
    // visits 1, then 0, and size 0 visits nothing.
    for (size_t i = registry.size(); i-- > 0;) {
        if (SameIdentifier(registry[i]->Name(), name)) return registry[i];
    }
    return nullptr;
}
