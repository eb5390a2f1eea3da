// The list-preview sources: a plain list, in registration order.
#include "dialogs/lists/ListPreviewSources.h"

#include <utility>

#include <algorithm>

namespace {

// Keeps the one shared list of sources that the functions below add to, remove from and search. It
// is built on first use, so a registration made during static initialisation finds it ready. The
// pointers are not owned.
std::vector<TListPreviewSource*>& Sources() {
    static std::vector<TListPreviewSource*> sources;
    return sources;
}

}  // namespace

void AddListPreviewSource(TListPreviewSource* source) {
    // Null and repeated sources are ignored, so one removal is enough.
    if (source && !IsListPreviewSource(source)) Sources().push_back(source);
}

void RemoveListPreviewSource(TListPreviewSource* source) {
    auto& sources = Sources();
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

const std::vector<TListPreviewSource*>& ListPreviewSources() {
    return Sources();
}

bool IsListPreviewSource(const TListPreviewSource* source) {
    const auto& sources = Sources();
    return std::find(sources.begin(), sources.end(), source) != sources.end();
}

TListPreviewRegistration::TListPreviewRegistration(TControl* control, decltype(TListPreviewSource::HitTest) hitTest,
                                                   decltype(TListPreviewSource::Paint) paint) {
    source_.Control = control;
    source_.HitTest = std::move(hitTest);
    source_.Paint = std::move(paint);
    // The list holds the address of this member, which is why the class cannot be copied.
    AddListPreviewSource(&source_);
}

TListPreviewRegistration::~TListPreviewRegistration() {
    RemoveListPreviewSource(&source_);
}
