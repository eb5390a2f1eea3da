// The names a user gives bookmarks: the reserved names, the characters a name cannot hold, and the rules a new
// name passes before a bookmark is renamed to it.
#pragma once
#include <string>

class TDoc;

// True, after telling the user so, for a name the program keeps for itself ("_PictureBullets", ignoring case).
bool IsReservedBookmarkName(const std::string& name);
// Word separators and quotation marks become "_"; the other characters stay.
std::string BookmarkNameWithUnderscores(std::string name);
// The renaming rules: not empty, not reserved, a letter first, and (after BookmarkNameWithUnderscores) no other
// bookmark of the document of that name, ignoring case; the bookmark being renamed (current) does not count.
// False after the refusal's message; true with name rewritten to the name to store.
bool ValidateNewBookmarkName(TDoc& doc, std::string& name, const std::string& current);
