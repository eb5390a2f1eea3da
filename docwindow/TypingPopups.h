// The typing pop-ups of the document window: the clip-name list that typed asterisks open and the
// word-completion list. They show under the caret without taking the focus, take the navigation keys, Enter and
// Esc from the document window while shown, and close together on a click, a command or a new selection.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Seam.h"

class TClipLibFolder;
class TDoc;
class TDocForm;

// What the pop-ups ask of the shell and the writing tools above them; a null entry takes its fallback.
struct TTypingPopupServices {
    // The Control Board shows its clip library tab, which keeps the library current. Fallback: it does not,
    // and every typed marker reads the library again.
    bool (*clipPanelShown)() = nullptr;
    // The picture preview window shows the clip at the path. Fallback: no preview shows.
    void (*previewClip)(const std::string& path) = nullptr;
    // The completions of the word being typed at the caret, in the spellcheck manager's order, and the offset in
    // the caret's paragraph where the word begins. Fallback: none (no pop-up).
    bool (*wordCompletions)(TDoc& doc, std::vector<std::string>& completions, int32_t& wordStart) = nullptr;
};

bool ClipNamePopupShown();
bool RadedEzavPopupShown();
// The completion the user last highlighted with the keys; empty when the highlight was not moved.
const std::string& RadedEzavChosenWord();

// folder nil: the list from the marker typed before the caret; a folder: that folder's clips.
void ShowClipNamePopup(TDocForm& form, TClipLibFolder* folder);
void HideClipNamePopup();
// The completions for the word at the caret (the manager's order kept in the list, reversed above the caret).
void ShowRadedEzavPopup(TDocForm& form, const std::vector<std::string>& completions, int32_t wordStart);
void HideRadedEzavPopup();
// Both pop-ups hidden (a click in the document, a command, a navigation key, a new selection).
void CloseTypingPopups();

// ---- the document window's keys while a pop-up shows
// PageUp, PageDown, End, Home, Up and Down move the highlight (clip-name pop-up first): true when taken.
bool TypingPopupNavigate(uint32_t key);
// Enter: the highlighted entry is used; true when a pop-up took the key.
bool TypingPopupEnter(TDocForm& form);
// Esc: the clip-name pop-up deletes the typed name and hides, the completion pop-up hides; true when one did.
bool TypingPopupEscape(TDocForm& form);
// After a typed character: the clip-name pop-up from the typed marker when the option asks for it, else the
// word completions.
void RefreshTypingPopups(TDocForm& form, bool autocorrected);

// The typed character's own selection notices keep the pop-ups (any other selection closes them).
class TTypingPopupsKept {
public:
    TTypingPopupsKept();
    ~TTypingPopupsKept();
    TTypingPopupsKept(const TTypingPopupsKept&) = delete;
    TTypingPopupsKept& operator=(const TTypingPopupsKept&) = delete;
    static bool Active();
};
// A selection was made in the document.
void TypingPopupsSelectionChanged();
// The document window is going: the pop-ups stop serving it.
void TypingPopupsWindowGone(TDocForm& form);
// The document window lost the focus to the window: the pop-ups hide unless it is one of theirs.
void TypingPopupsFocusLost(void* newFocus);

// The pop-up windows (nil before their first showing), for tests and the scenario harness.
class TForm;
TForm* ClipNamePopupForm();
TForm* RadedEzavPopupForm();
// Each visible entry's text, top to bottom, and the highlighted index.
std::vector<std::string> TypingPopupEntries(bool clipNames, int32_t& highlighted);
void FreeTypingPopups();
