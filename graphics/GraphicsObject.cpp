// TGraphicsObject.
#include "graphics/GraphicsObject.h"

#include "graphics/HandleCache.h"

// Holds one counted cache entry from construction to destruction. Later changes go through the
// cache, which replaces entry_, calls Changed if the entry differs, and only then releases the old
// one.
TGraphicsObject::TGraphicsObject(TResourceMan& cache, const void* description)
    : cache_(cache), entry_(cache.Acquire(description)) {}

TGraphicsObject::~TGraphicsObject() {
    cache_.Release(entry_);
}

void TGraphicsObject::Changed() {
    if (OnChange) OnChange(this);
}

const void* TGraphicsObject::Description() const {
    return entry_->Description();
}

void TGraphicsObject::SetDescription(const void* description) {
    cache_.ChangeDescription(*this, description);
}

void TGraphicsObject::ShareEntryOf(const TGraphicsObject& source) {
    cache_.ShareEntry(*this, source.entry_);
}
