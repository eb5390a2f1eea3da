// Bookmark name rules shared by the bookmark dialog, the bookmarks pane and the "New bookmark" command.
#include "dialogs/navigate/BookmarkNames.h"

#include <cstdint>

#include "document/Doc.h"
#include "foundation/Constants.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"

namespace {

const char* const kReservedNames[] = {"_PictureBullets"};

}  // namespace

bool IsReservedBookmarkName(const std::string& name) {
    for (const char* reserved : kReservedNames) {
        if (!SameTextLoc(name, reserved)) continue;
        MsgBox("\"" + std::string(reserved) + "\" is a reserved bookmark name. Please choose another name.", mkWarning,
               mbOK);
        return true;
    }
    return false;
}

std::string BookmarkNameWithUnderscores(std::string name) {
    for (char& ch : name) {
        const auto c = static_cast<uint8_t>(ch);
        if (WordSeparators[c] || QuoteChars[c]) ch = '_';
    }
    return name;
}

// The duplicate test runs on the name as it will be stored, so "my mark" clashes with an existing "MY_MARK".
bool ValidateNewBookmarkName(TDoc& doc, std::string& name, const std::string& current) {
    if (name.empty()) {
        MsgBox("Please specify a name for the bookmark.", mkWarning, mbOK);
        return false;
    }
    if (IsReservedBookmarkName(name)) return false;
    if (name[0] >= '0' && name[0] <= '9') {
        MsgBox("Bookmark names must begin with a letter.", mkWarning, mbOK);
        return false;
    }
    const std::string stored = BookmarkNameWithUnderscores(name);
    doc.ReindexFields();
    const TStringList& bookmarks = doc.GetBookmarkList();
    for (int i = 0; i < bookmarks.Count(); ++i) {
        if (bookmarks[i] == current || !SameTextLoc(bookmarks[i], stored)) continue;
        MsgBox("Bookmark \"" + stored + "\" already exists. Please choose another name.", mkWarning, mbOK);
        return false;
    }
    name = stored;
    return true;
}
