// A new bookmark named by the user: a name proposed from the selection, checked as it is edited, inserted as one
// step over the selection.

#include <string>

#include "commands/CommandManager.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/procedures/Procedures.h"
#include "dialogs/navigate/BookmarkNames.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/fields/Bookmarks.h"
#include "foundation/Constants.h"
#include "foundation/interaction/AskUser.h"

namespace {

// Works on its own copy, so the caller's string stays as typed: "my mark" gives "my_mark" and
// leaves "my mark" behind.
std::string Underscored(std::string name) {
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

// The characters that end a word or quote one cannot stand in a name; the underscore, which stands for the
// blank, can.
bool NameCharacter(char ch) {
    // A plain char may be negative, and a character above 127 would then index before the start of
    // the tables.
    const auto c = static_cast<uint8_t>(ch);
    return c == '_' || !(WordSeparators[c] || QuoteChars[c]);
}

}  // namespace

bool ValidateBookmarkName(const std::string& typed) {
    // Every check runs on the underscored form, the one NewBookmark inserts, so a blank is
    // accepted and a clash with an existing "my_mark" is found for "my mark".
    const std::string name = Underscored(typed);
    if (name.empty()) {
        MsgBox("Please specify a name for the bookmark.", mkWarning, mbOK);
        return false;
    }
    if (IsReservedBookmarkName(name)) return false;
    for (char c : name) {
        if (NameCharacter(c)) continue;
        MsgBox("Bookmark names cannot contain the following character:\r\r" + std::string(1, c), mkWarning, mbOK);
        return false;
    }
    // Only the first character is held to this: "2nd" is refused, "part2" passes. The empty name
    // has already returned, so name[0] exists.
    if (name[0] >= '0' && name[0] <= '9') {
        MsgBox("Bookmark names must begin with a letter.", mkWarning, mbOK);
        return false;
    }
    TDoc* doc = CurrentDoc();
    if (doc && HasBookmark(*doc, name)) {
        MsgBox("Bookmark \"" + name + "\" already exists. Please choose another name.", mkWarning, mbOK);
        if (Answers<TFileCommandServices>().highlightBookmark) Answers<TFileCommandServices>().highlightBookmark(name);
        return false;
    }
    return true;
}

void NewBookmark(TDoc& doc) {
    const TFileCommandServices& services = Answers<TFileCommandServices>();
    if (!services.editString) return;
    TDocRangeRec range{};
    if (doc.HasSelection()) {
        // Of a selection with several ranges only the first is used for the suggested name.
        range = *doc.Selection->GetRange(0);
    } else {
        range.StartPos = range.EndPos = doc.CaretPos;
    }
    std::string name = SuggestBookmarkName(doc, range);
    if (!services.editString("New bookmark", name, kMaxBookmarkName, ValidateBookmarkName)) return;
    // The validator converted a copy of its own, so the edited name still holds its blanks and is
    // converted again before it is inserted.
    name = Underscored(name);
    RunOperation(doc, TInsertBookmarkArgs{.name = &name});
    doc.ReindexFields();
    if (services.highlightBookmark) services.highlightBookmark(name);
    if (services.resortBookmarks) services.resortBookmarks();
    if (Answers<TProcedureServices>().requestUIUpdate) Answers<TProcedureServices>().requestUIUpdate(true);
}
