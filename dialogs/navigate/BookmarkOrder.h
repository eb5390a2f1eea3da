// The one order the bookmark lists follow (the Bookmarks dialog, the Go To dialog's sort buttons, the bookmarks
// pane): by name or by location, kept in the internal option flags.
#pragma once

class TDoc;
class TStringList;

bool BookmarksSortedByName();
void SetBookmarksSortedByName(bool byName);
// The document's bookmarks, re-indexed first, in the chosen order.
const TStringList& BookmarksInChosenOrder(TDoc& doc);
