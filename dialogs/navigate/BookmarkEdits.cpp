// Bookmarks renamed, deleted and linked to, each user action one undo step however many edit operations it runs.
#include "dialogs/navigate/BookmarkEdits.h"

#include <cstdint>

#include "dialogs/navigate/BookmarkNames.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/fields/FieldInstr.h"
#include "editing/DispatchServices.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationNames.h"
#include "editing/fields/Hyperlinks.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "editing/undo/UndoServices.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"

namespace {

// Turns each bookmark action into edit operations that undo together. RunStep carries them all
// out: it names the step, sees whether one was recorded and, if asked, ties it to the step before.
// Callers therefore ask for a tie only once an earlier operation of the same action has recorded
// something. Renaming and deleting then mark the fields dirty and look for hyperlinks left without
// a target.
constexpr int32_t kRelinkQuestionId = 45;
const char* const kRelinkQuestion =
    "The bookmark that you just renamed was the target of one or several hypertext links present in this document. "
    "As a consequence, these hyperlinks are now inoperative.\r\rWould you like Velmoran to update these hypertext "
    "links so that in the future they use the renamed bookmark as a target?";

// Runs one edit operation under the given undo name; linked, it is undone and redone with the step before it.
// True when the operation recorded a step.
template <class Args>
bool RunStep(TDoc& doc, const Args& args, uint8_t nameIndex, bool linked) {
    TUndoHistory& history = doc.UndoHistory();
    // The newest step before and after the run is compared, since an operation that changes
    // nothing may record none.
    const TOperation* const before = history.Newest();
    history.SetNameOverride(nameIndex);
    RunOperation(doc, args);
    // Reset at once, or later edits would carry this name in the undo list.
    history.SetNameOverride(kNoNameOverride);
    TOperation* const made = history.Newest();
    if (!made || made == before) return false;
    if (linked && before) made->Flags |= ofLinked;
    return true;
}

TField* BookmarkNamed(TDoc& doc, const std::string& name) {
    const TStringList& sorted = doc.GetSortedBookmarkList();
    const int i = name.empty() ? -1 : sorted.IndexOf(name);
    return i >= 0 ? static_cast<TField*>(sorted.GetObject(i)) : nullptr;
}

// Links within this document (no address) whose bookmark is the name, ignoring case.
std::vector<TField*> LinksTo(TDoc& doc, const std::string& name) {
    std::vector<TField*> links;
    doc.ReindexFields();
    for (int i = 0; i < doc.FieldIndex.Count(); ++i) {
        auto* field = static_cast<TField*>(doc.FieldIndex[i]);
        if (field->Kind != fkField || field->Type != ftHyperlink) continue;
        const THyperlinkInstr link = ParseHyperlinkInstr(field->Instruction);
        // The instruction holds wide text and the name is in the default code page, so the
        // bookmark is converted before comparing.
        if (link.Address.empty() && SameTextLoc(WideToCodePage(link.Bookmark, DefaultCodePage()), name))
            links.push_back(field);
    }
    return links;
}

}  // namespace

bool RenameBookmark(TDoc& doc, const std::string& oldName, const std::string& newName) {
    TField* const bookmark = BookmarkNamed(doc, oldName);
    if (!bookmark) return false;
    const std::string stored = BookmarkNameWithUnderscores(newName);
    // The comparison is exact, so a change of case alone still goes through as a rename.
    if (stored == oldName) return true;
    const std::wstring wide = CodePageToWide(stored, DefaultCodePage());
    RunStep(doc, TEditFieldArgs{.field = bookmark, .instruction = &wide}, onFormatBookmarks, false);
    doc.MarkFieldsDirty();
    // The links still carry the old name after the rename, so that is the name to search for.
    const std::vector<TField*> links = LinksTo(doc, oldName);
    if (!links.empty() && MsgBoxOptional(kRelinkQuestion, kRelinkQuestionId)) {
        // Stays true until a link step is recorded. That first step is not tied to the rename, so
        // one Undo takes back the links and the next one the rename.
        bool first = true;
        for (TField* link : links) {
            const THyperlinkInstr parsed = ParseHyperlinkInstr(link->Instruction);
            // The instruction is built anew, so the tooltip has to be carried over from the old
            // one.
            const std::wstring instruction = BuildHyperlinkInstr(L"", wide, parsed.Tooltip);
            if (RunStep(doc, TEditFieldArgs{.field = link, .instruction = &instruction}, onFormatHyperlinks, !first))
                first = false;
        }
    }
    SelectBrokenHyperlinks(doc);
    RequestUIRefresh();
    return true;
}

void DeleteBookmarks(TDoc& doc, const std::vector<std::string>& names) {
    bool recorded = false;
    for (const std::string& name : names) {
        // The first recorded deletion stays untied; otherwise Undo would also take back whatever
        // the user did before.
        if (RunStep(doc, TDeleteBookmarkArgs{.name = &name}, onFormatBookmarks, recorded)) recorded = true;
    }
    doc.MarkFieldsDirty();
    SelectBrokenHyperlinks(doc);
    RequestUIRefresh();
}

void InsertLinkToBookmark(TDoc& doc, const std::string& name) {
    // If no hyperlink was deactivated there is no step of this action to tie to, and the new link
    // stands alone in the undo list.
    const bool deactivated = RunStep(doc, TDeactivateHyperlinksArgs{}, onFormatHyperlinks, false);
    const std::wstring instruction = BuildHyperlinkInstr(L"", CodePageToWide(name, DefaultCodePage()), L"");
    RunStep(doc, TSetHyperlinkArgs{.instruction = &instruction, .displayText = nullptr}, onFormatHyperlinks,
            deactivated);
}
