// The list gallery: the lists the program offers ready-made, kept as an RTF resource and read into a scratch
// document whenever one is needed.
#include <memory>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "editing/lists/ListCommandsServices.h"
#include "foundation/program/Resources.h"

namespace {

bool AllLevelsOfKind(const TAutoList& list, bool bullets) {
    for (int level = 0; level < kListLevelCount; ++level)
        if (list.IsBulletLevel(level) != bullets) return false;
    return true;
}

}  // namespace

TAutoList* TDoc::GetGalleryList(uint8_t bullet) {
    if (!Answers<TListGalleryServices>().openRtf) return nullptr;
    const TResourceBlock block = LoadRawResource("LSTGAL", "LSTGAL");
    if (!block.Found()) return nullptr;
    auto gallery = std::make_unique<TDoc>(true);
    if (!Answers<TListGalleryServices>().openRtf(*gallery, block.data, block.size)) return nullptr;
    for (int i = 0; i < gallery->AutoLists.Count(); ++i) {
        const auto* list = static_cast<const TAutoList*>(gallery->AutoLists[i]);
        if (list->Simple || !AllLevelsOfKind(*list, bullet != 0)) continue;
        auto* copy = new TAutoList;
        copy->Assign(*list);
        return copy;
    }
    return nullptr;
}
