// Index entries as the mark-index-entry dialog reads, checks and writes them.
#include "dialogs/insert/IndexEntryChoices.h"

#include <algorithm>
#include <vector>

#include "document/fields/FieldInstr.h"
#include "editing/fields/Bookmarks.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/StrUtils.h"

namespace {

bool IsAnySwitch(const TFieldToken& t) {
    return !t.Quoted && t.Text.size() >= 2 && t.Text[0] == L'\\';
}

// A switch word as written: "\y" alone, or joined to its argument ("\*Upper").
bool IsXESwitch(const TFieldToken& t, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names)
        if (!t.Quoted && t.Text == name) return true;
    return false;
}

// A word as it stood: quoted when it was, or when it holds what only quotes keep.
std::wstring ArgumentAsWritten(const TFieldToken& t) {
    if (t.Quoted || t.Text.find_first_of(L" \"\\") != std::wstring::npos) return QuoteFieldText(t.Text);
    return t.Text;
}

bool RefuseXE(const char* message, TXEFocus control, TXEFocus& focus) {
    MsgBox(message, mkInformation, mbOK);
    focus = control;
    return false;
}

}  // namespace

TXEDialogValues ReadXEDialogValues(const std::wstring& instruction) {
    const TXEOptions options = ParseIndexEntryInstr(instruction);
    TXEDialogValues values;
    values.Entry = options.Entry;
    values.Bold = options.Bold != 0;
    values.Italic = options.Italic != 0;
    values.CrossReference = L"See ";
    if (!options.SeeText.empty()) {
        values.Reference = xrCrossReference;
        values.CrossReference = options.SeeText;
    } else if (!options.Bookmark.empty()) {
        values.Reference = xrPageRange;
        values.Bookmark = options.Bookmark;
    }
    return values;
}

// The entry is tested as the user typed it: text outside the code page must not read as empty.
bool CheckXEDialogValues(TDoc& doc, const TXEDialogValues& values, bool markAll, TXEFocus& focus) {
    focus = xfNone;
    if (markAll && values.Reference != xrCurrentPage)
        return RefuseXE("This command is available only when the reference type is \"Current page\".", xfNone, focus);
    std::wstring entry = values.Entry;
    TrimSpacesW(entry);
    if (entry.empty()) return RefuseXE("The entry is empty.", xfEntry, focus);
    entry.erase(std::remove(entry.begin(), entry.end(), L' '), entry.end());
    if (entry.find(L"::") != std::wstring::npos || entry.front() == L':' || entry.back() == L':')
        return RefuseXE("Invalid entry text.", xfEntry, focus);
    if (values.Reference == xrCrossReference && values.CrossReference.empty())
        return RefuseXE("The cross-reference is empty.", xfCrossReference, focus);
    if (values.Reference == xrPageRange) {
        std::string name = values.Bookmark;
        TrimSpaces(name);
        if (name.empty()) return RefuseXE("No bookmark name.", xfBookmark, focus);
        if (!HasBookmark(doc, name) &&
            MsgBox("There is no bookmark with name \"" + name +
                       "\" in the active document. Are you sure that you want the index entry to refer to this "
                       "bookmark name?",
                   mkConfirmation, mbYes | mbNo) != mrYes) {
            focus = xfBookmark;
            return false;
        }
    }
    return true;
}

std::wstring BuildXEInstruction(const TXEDialogValues& values, const std::wstring& edited) {
    std::wstring text = L"XE " + QuoteFieldText(values.Entry);
    if (values.Reference == xrCrossReference) text += L" \\t " + QuoteFieldText(values.CrossReference);
    if (values.Reference == xrPageRange) {
        std::string name = values.Bookmark;
        TrimSpaces(name);
        text += L" \\r " + QuoteFieldText(CodePageToWide(name, DefaultCodePage()));
    }
    if (values.Bold) text += L" \\b";
    if (values.Italic) text += L" \\i";
    // The dialog's own switches go with their arguments; the rest stays as the user or another program wrote it.
    const std::vector<TFieldToken> tokens = TokenizeFieldInstr(edited);
    for (size_t i = 1; i < tokens.size(); ++i) {
        const TFieldToken& t = tokens[i];
        const bool hasNext = i + 1 < tokens.size() && !IsAnySwitch(tokens[i + 1]);
        if (IsXESwitch(t, {L"\\t", L"\\r"})) {
            if (hasNext) ++i;
        } else if (IsXESwitch(t, {L"\\b", L"\\i"}) || !IsAnySwitch(t)) {
            continue;  // the dialog's flags, or an entry word the new entry replaces
        } else {
            text += L" " + t.Text;
            if (IsXESwitch(t, {L"\\y", L"\\f", L"\\*", L"\\@", L"\\#"}) && hasNext) text += L" " + ArgumentAsWritten(tokens[++i]);
        }
    }
    return text;
}
