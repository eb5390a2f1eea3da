/*
 * Keeps the bookmark sort choice in one bit of the internal option flags and picks the matching
 * document list by it, after bringing the document's field index up to date.
 */
#include "dialogs/navigate/BookmarkOrder.h"

#include <cstdint>

#include "document/Doc.h"
#include "foundation/settings/Options.h"

namespace {
constexpr uint32_t kInternalSortBookmarksByName = 1u << 17;
}  // namespace

bool BookmarksSortedByName() {
    return (Options().internal.flags & kInternalSortBookmarksByName) != 0;
}

void SetBookmarksSortedByName(bool byName) {
    uint32_t& flags = Options().internal.flags;
    flags = byName ? flags | kInternalSortBookmarksByName : flags & ~kInternalSortBookmarksByName;
}

const TStringList& BookmarksInChosenOrder(TDoc& doc) {
    doc.ReindexFields();
    return BookmarksSortedByName() ? doc.GetSortedBookmarkList() : doc.GetBookmarkList();
}
