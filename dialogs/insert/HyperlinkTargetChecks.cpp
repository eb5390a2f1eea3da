// Hyperlink targets checked before the field is written: a typed target can name a bookmark, a file, a bookmark of
// a file, or a web or e-mail address, and a "#" or "%" means different things in each.
#include "dialogs/insert/HyperlinkTargetChecks.h"

#include <cwctype>

#include "editing/fields/Bookmarks.h"
#include "foundation/files/Urls.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "framework/msgbox/MessageBox.h"

namespace {

// Splits a typed hyperlink target into the address and the bookmark of the field, asking the user
// wherever a "#" or "%" could be read two ways. CheckHyperlinkTarget settles the missing bookmark
// first, then fills the display text, splits at the "#" and last looks for hexadecimal codes. The
// caller may use address and bookmark only on hcAccept: a refusal at the "%" question leaves them
// already filled.
constexpr uint8_t kMissingBookmarkQuestionId = 32;

// Only lookups and messages use the narrowed text; address and bookmark are cut from the wide
// target, so characters outside the code page are kept there.
std::string Narrow(const std::wstring& text) {
    return WideToCodePage(text, DefaultCodePage());
}

std::string Filled(const char* format, const std::string& first, const std::string& second = {}) {
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, first);
    // The search goes on after the inserted text, so a "%s" inside a name the user typed is not
    // taken for the second placeholder.
    const size_t next = text.find("%s", at == std::string::npos ? 0 : at + first.size());
    if (next != std::string::npos) text.replace(next, 2, second);
    return text;
}

// The part after the last "." that follows the last "\" or ":"; empty when there is none.
std::wstring ExtensionOf(const std::wstring& text) {
    const size_t folder = text.find_last_of(L"\\:");
    const size_t dot = text.rfind(L'.');
    // A dot before the last separator belongs to a folder: in "C:\a.b\file" the dot is at 4 and
    // the backslash at 6, so there is no extension.
    if (dot == std::wstring::npos || (folder != std::wstring::npos && dot < folder)) return {};
    return text.substr(dot + 1);
}

// One to three characters count as an extension without a lookup; longer ones, such as "html",
// must be in the options' list.
bool EndsInFileExtension(const std::wstring& text) {
    const std::wstring ext = ExtensionOf(text);
    if (ext.size() >= 1 && ext.size() <= 3) return true;
    if (ext.empty()) return false;
    for (const std::string& known : Options().knownFileExtensions)
        if (SameTextLoc(known, Narrow(ext))) return true;
    return false;
}

bool Ask(const std::string& question) {
    return MsgBox(question, mkConfirmation, mbYes | mbNo) == mrYes;
}

}  // namespace

THyperlinkCheck CheckHyperlinkTarget(TDoc& doc, const std::wstring& target, std::wstring* displayText,
                                     std::wstring& address, std::wstring& bookmark) {
    address.clear();
    bookmark.clear();
    if (target.empty()) {
        MsgBox("Please specify the file or Web page name you want to associate your hyperlink with.", mkInformation,
               mbOK);
        return hcStay;
    }
    if (target[0] == L'#' && !HasBookmark(doc, Narrow(target.substr(1)))) {
        const int answer = MsgBoxOptional(Filled(OptionalMessage(kMissingBookmarkQuestionId).text,
                                                 Narrow(target.substr(1))),
                                          mkConfirmation, kMissingBookmarkQuestionId);
        if (answer == mrCancel) return hcStay;
        if (answer == mrNo) return hcChooseBookmark;
    }
    // Runs before the later questions, so the display text stays filled even if one of them ends
    // in hcStay. "#intro" gives "intro".
    if (displayText && displayText->empty()) *displayText = target[0] == L'#' ? target.substr(1) : target;

    const size_t hash = target.find(L'#');
    // A web address with a "#" further in is not split: it goes whole into address and bookmark
    // stays empty.
    const bool web = IsHyperlinkAddress(Narrow(target));
    if (hash == 0) {
        bookmark = target.substr(1);
    } else if (hash != std::wstring::npos && !web) {
        // "a.doc#top" asks because "a.doc" ends in an extension, "a#1.doc" because the whole does;
        // "chapter#top" is split without a question.
        const std::wstring before = target.substr(0, hash), after = target.substr(hash + 1);
        // A file name may hold a "#" of its own: the user says which it is.
        if ((EndsInFileExtension(target) || EndsInFileExtension(before)) &&
            !Ask(Filled("This hyperlink targets what looks like a filename. The target name contains the character "
                        "\"#\" which is reserved by hyperlinks to flag bookmarks. Accordingly, any string of text "
                        "following this \"#\" will be treated by Velmoran as a bookmark within a document.\r\rIs it "
                        "your intention to create a hyperlink to a bookmark named \"%s\" within a document called "
                        "\"%s\"?",
                        Narrow(after), Narrow(before))))
            return hcStay;
        address = before;
        bookmark = after;
    } else {
        address = target;
    }
    if (!web && address.size() >= 3) {
        // The size test above keeps this unsigned subtraction from wrapping. The first i is size -
        // 3, so i + 2 is the last character. Going backwards, "a%20b%41" asks about "%41" alone.
        for (size_t i = address.size() - 3 + 1; i-- > 0;) {
            if (address[i] != L'%' || !std::iswxdigit(address[i + 1]) || !std::iswxdigit(address[i + 2])) continue;
            if (!Ask(Filled("This hyperlink targets what looks like a filename containing characters encoded in a "
                            "hexadecimal format (\"%s\"). Hyperlinks to such files might not work correctly.\r\rAre "
                            "you sure that you want to create this hyperlink?",
                            Narrow(address.substr(i, 3)))))
                return hcStay;
            break;
        }
    }
    return hcAccept;
}
