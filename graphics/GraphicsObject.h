// TGraphicsObject: the base of fonts, pens and brushes, each a reference to one entry of its
// kind's handle cache.
#pragma once
#include "foundation/runtime/Persistent.h"
#include "graphics/GraphicsTypes.h"

class TResourceMan;
struct TResourceEntry;

class TGraphicsObject : public TPersistent {
public:
    ~TGraphicsObject() override;

    // Calls OnChange when it is set.
    virtual void Changed();

    // The cache entry in use: objects with equal descriptions hold the same one.
    TResourceEntry* Entry() const { return entry_; }

    TNotifyEvent OnChange;

protected:
    TGraphicsObject(TResourceMan& cache, const void* description);

    const void* Description() const;
    void SetDescription(const void* description);
    void ShareEntryOf(const TGraphicsObject& source);
    TResourceMan& Cache() const { return cache_; }

private:
    friend class TResourceMan;
    TResourceMan& cache_;
    TResourceEntry* entry_ = nullptr;
};
