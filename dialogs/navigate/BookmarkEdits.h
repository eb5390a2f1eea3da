// What the bookmarks pane does to the document: renaming a bookmark (and the hyperlinks aimed at it), deleting
// several bookmarks as one undo step, and making the selection a hyperlink to a bookmark.
#pragma once
#include <string>
#include <vector>

class TDoc;

// The bookmark of that name (ignoring case) takes the new name (separators and quotes as "_"); when hyperlinks of
// this document aimed at the old name, the user is asked whether they should follow it, and Yes rewrites them all
// as one undo step. Ends by offering to select hyperlinks left without a target. False for an unknown old name.
bool RenameBookmark(TDoc& doc, const std::string& oldName, const std::string& newName);
// Each named bookmark goes; one Undo brings them all back.
void DeleteBookmarks(TDoc& doc, const std::vector<std::string>& names);
// The hyperlinks of the selection become plain text and the selection a hyperlink to the bookmark, one undo step.
void InsertLinkToBookmark(TDoc& doc, const std::string& name);
