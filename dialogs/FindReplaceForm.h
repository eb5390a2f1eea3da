// The floating "Find/Replace" window: one for the whole process, showing the find session's options and the two
// pattern boxes with their histories; its buttons run the session's commands on the active document.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/dialogs/PopupForms.h"
#include "tools/find/FindSession.h"

class TButton;
class TCheckBox;
class TComboBox;
class TCommandBar;
class TComboBoxW;
class TDoc;
class TGlyphButton;
class TLabel;
class TPopupMenu;
class TRadioButton;
class TTabControl;
class TWinControl;

// The symbols of the "Find what" (box 0) or "Replace with" (box 1) box as the items of a pop-up menu, made anew: a
// click puts "^" and the symbol's letter at the box's selection, then calls chosen (may be empty).
void FillFindSymbolMenu(TPopupMenu& menu, int boxIndex, TComboBoxW& box, std::function<void(TComboBoxW&)> chosen);

// The format bar of box 0 ("Find what") or 1 ("Replace with"): the font, paragraph, style and language criteria
// commands of its format, hidden until placed.
TCommandBar* MakeFindFormatBar(TWinControl* parent, int boxIndex);
// The bar's buttons name the criteria of the box's format, or say that none is set.
void ShowFindFormatHints(TCommandBar& bar, int boxIndex, const TFindSession& session);

// Pictures of the find window's and pane's buttons that run no command.
constexpr int32_t kImageSpecialSymbol = 1000000019;
constexpr int32_t kImageSearchOptions = 1000000026;
// A button showing a toolbar picture pictureSize pixels square (0: the bars' size); standIn is its caption while
// the pictures are not loaded.
TGlyphButton* MakeFindPictureButton(TWinControl* parent, int32_t image, const char* standIn, const char* hint,
                                    int32_t pictureSize = 0);
// The picture once the strip is loaded (it is loaded with the main window's bars), else the stand-in caption.
void ShowFindPicture(TGlyphButton& button, int32_t image, const char* standIn, int32_t pictureSize = 0);

// The More/Less glyph: two stacked chevrons, each width wide (made even), centred in rect, pointing down (the short
// layout: more to show) or up, in color.
void DrawMoreLessChevrons(HDC dc, const TRect& rect, int32_t width, bool up, uint32_t color);
// The window's chevron width: 10 pixels at 96 dpi scaled to the screen, rounded up to even.
int32_t MoreLessGlyphSize();

// The window's top after its height changed from oldHeight to newHeight, against the main window's bottom edge: a
// window whose bottom sat exactly on that edge stays on it, one that was inside stays inside.
int32_t KeepAtMainBottom(int32_t top, int32_t oldHeight, int32_t newHeight, int32_t mainBottom);

// Every tab of the text becomes "^t", which the boxes show and the pattern reads as a tab.
std::wstring TabsToCaretSequences(std::wstring text);

class TFindReplaceForm : public TFloatingNonModalForm {
public:
    TFindReplaceForm(TComponent* owner, TFindSession& session);

    // The Find and Replace commands: the window on that tab, "Find what" filled from the selection.
    void ShowTab(TFindTab tab, bool focusReplace = false);
    // Places and shows the controls of the tab and the layout, from the session's options.
    void Relayout();
    // The controls the tabs show (children of the tab control).
    std::vector<TControl*> TabAreaControls() const;
    // A control changed: the session takes the options; the More/Less button flips the layout.
    void ControlChange(TObject* sender);
    // The boxes' texts into the session (tabs as "^t"), and back with the histories after a command.
    void ReadBoxes();
    void ShowBoxes();
    // The "Add special symbol" menu of a box (0 "Find what", 1 "Replace with"), rebuilt each time: the symbols
    // that box takes, in table order; a chosen one replaces the box's selection with "^" and its letter.
    void FillSymbolMenu(int boxIndex);
    void ShowSymbolMenu(int boxIndex);
    // The scope line: "Searching selection" or "Searching document remainder" while a search keeps to either;
    // for a selection that may be either a search text or a scope, the choice between the two instead.
    void UpdateScopeLabel();
    // The hints of a format bar's buttons (box 0 the find format's, 1 the replace format's): each criterion in
    // words, or that none is set.
    void UpdateFormatHints(int boxIndex);
    // The toolbars were rebuilt: the format bars go, made again with the bars' new size at the next layout.
    void FreeFormatBars();
    // The scope the choice names while it is shown and enabled (the window active): 0 whole document,
    // 1 selection; -1 otherwise.
    int ScopeChoice() const;

    TTabControl* PageControl = nullptr;
    TLabel* FindLbl = nullptr;
    TComboBoxW* FindCmbBx = nullptr;
    TLabel* ReplaceLbl = nullptr;
    TComboBoxW* ReplaceCmbBx = nullptr;
    TGlyphButton* FindSymBtn = nullptr;  // "Add special symbol" beside each box
    TGlyphButton* RplcSymBtn = nullptr;
    TPopupMenu* SymbolMenu = nullptr;  // made on first use
    // Under each box in the long layout while its "Format" is checked: the font, paragraph, style and language
    // criteria of its format.
    TCommandBar* FindFmtBar = nullptr;
    TCommandBar* RplcFmtBar = nullptr;
    TLabel* SearchScopeLbl = nullptr;
    TLabel* SearchScopeLbl2 = nullptr;  // "Search:" before the choice
    TRadioButton* SelRadBtn = nullptr;
    TRadioButton* WholeDocRadBtn = nullptr;
    TCheckBox* FindFmtChkBx = nullptr;
    TCheckBox* RplcFmtChkBx = nullptr;
    TButton* FindNextBtn = nullptr;
    TButton* FindAllBtn = nullptr;
    TButton* RplcBtn = nullptr;
    TButton* RplcAllBtn = nullptr;
    TGlyphButton* MoreLessBtn = nullptr;  // its chevrons point the way the layout would change
    TButton* CloseBtn = nullptr;
    TCheckBox* WholeWordsChkBx = nullptr;
    TCheckBox* MatchChkBx = nullptr;
    TCheckBox* WildcardChkBx = nullptr;
    TLabel* DirectionLbl = nullptr;
    TComboBox* DirectionCmbBx = nullptr;

    TFindTab tab = ftFind;
    bool busy = false;  // a command runs: the buttons do nothing
    // The user closed the window (Close, Esc or the system menu): a series of searches ends.
    std::function<void()> closed;

private:
    enum TButtonCommand { bcFindNext, bcFindAll, bcReplace, bcReplaceAll };
    void RunButton(TButtonCommand command);
    TFindSession& session_;
    bool ready_ = false;  // off while the window sets its own controls
    // The scope choice as it stood when a button ran its command (the window may hide meanwhile); kNoChoiceHeld
    // while none runs.
    static constexpr int kNoChoiceHeld = -2;
    int heldChoice_ = kNoChoiceHeld;
    void EnsureFormatBars();
};

// The one window, made hidden on first use; nil after FreeFindReplaceForm.
TFindReplaceForm& FindReplaceForm();
bool FindReplaceFormExists();
void FreeFindReplaceForm();
