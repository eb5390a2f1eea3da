// The two pop-up forms behind TypingPopups.h: a frame, a list drawn by its owner and, for clip names, a
// caption and the "Preview" button. Shared by ClipNamePopup.cpp, RadedEzavPopup.cpp and TypingPopups.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "docwindow/ClipNameMarker.h"
#include "document/DocPos.h"
#include "framework/dialogs/PopupForms.h"

class TBevel;
class TClipLibFolder;
class TCommandBarButton;
class TDocForm;
class TLabel;
class TListBox;

// A form that shows topmost without activation; its list does not erase its background.
class TTypingPopupForm : public TShadowedForm {
public:
    explicit TTypingPopupForm(TComponent* owner);
    // The highlighted entry moved by the navigation key; false for other keys.
    bool MoveHighlight(uint32_t key);
    // The number of whole rows the list shows.
    int32_t VisibleRows();

    TBevel* A = nullptr;
    TListBox* LstBx = nullptr;

protected:
    // Enter and Esc typed into the list (after a click gave it the focus) go to the document window.
    void LstBxKeyDown(TObject* sender, uint16_t& key, uint8_t shift);
    void LstBxDblClick(TObject* sender);
};

class TRadedEzavForm : public TTypingPopupForm {
public:
    explicit TRadedEzavForm(TComponent* owner);
    void LstBxDrawItem(int32_t index, const TRect& rect, uint32_t state);

    std::vector<std::string> Completions;  // the list's entries, index for index
    int32_t WordStart = 0;                 // where the completed word begins in the caret's paragraph
    TDocPosRec Caret{};                    // where the word was typed
};

class TReplaceClipFileNameForm : public TTypingPopupForm {
public:
    explicit TReplaceClipFileNameForm(TComponent* owner);
    void LstBxDrawItem(int32_t index, const TRect& rect, uint32_t state);
    void PreviewBtnClick(TObject* sender);

    TLabel* MainLbl = nullptr;
    TCommandBarButton* PreviewBtn = nullptr;
    bool ShowThumbnails = false;
    TDocRangeRec ClipNameRange{};  // the typed marker and name
    // The entries: a clip's or a folder's path (a folder's ends with "\") and its folder.
    std::vector<std::pair<std::string, TClipLibFolder*>> Entries;
};

TReplaceClipFileNameForm* ClipNameForm();
TRadedEzavForm* RadedEzavForm();
// The document window the pop-ups serve (the one typed into last); nil when it went.
TDocForm* TypingPopupOwner();
void SetTypingPopupOwner(TDocForm* form);
// The completion highlighted with the keys is kept by its text across refreshes.
void RememberChosenCompletion(const std::string& word);
// The pop-ups' own Enter and Esc (TypingPopups.cpp picks the one shown).
bool ClipNamePopupEnter(TDocForm& form);
bool ClipNamePopupEscape(TDocForm& form);
bool RadedEzavPopupEnter(TDocForm& form);
// Hides a pop-up; the keyboard goes back to the document window when the pop-up's list had it.
void HideTypingPopupForm(TForm& form);
// Places and shows a pop-up of the size; anchor: the caret's bottom-left on the screen.
void ShowTypingPopupAt(TTypingPopupForm& form, int32_t left, int32_t top, int32_t width, int32_t height);
// The caret's bottom-left in screen pixels and its height.
void CaretScreenAnchor(TDocForm& form, int32_t& x, int32_t& y, int32_t& caretHeight);
