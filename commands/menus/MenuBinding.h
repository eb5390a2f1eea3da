// Menus bound to commands: binding gives every command item the common click and its hot-key text; the refresh
// before a menu shows sets each item's enabled, visible, checked and default state and rewrites the captions
// that carry counts; a last pass moves clashing accelerator letters.
#pragma once
#include <cstdint>
#include <string>
#include "foundation/CommandIds.h"

#include "foundation/Seam.h"

class TMenu;
class TMenuItem;
class TObject;

// What the refresh reads besides the commands' own state: one snapshot per refresh, so the rules are a pure
// function of it.
struct TMenuFacts {
    bool hasDoc = false;
    // Selected objects of the current document.
    int32_t pictures = 0, horizontalLines = 0, dropCaps = 0, hyperlinks = 0, footnotes = 0, endnotes = 0;
    int32_t headings = 0;
    int32_t fields = 0;
    std::string firstFieldName;      // the display name of the first selected field, extended as shown
    uint8_t firstFieldKind = 0;      // its kind character; 0 for none
    int32_t bookmarks = 0;           // of the current document
    bool caretInFootnotes = false, caretInEndnotes = false;
    int32_t tableSelType = 0;        // TTableSelType
    int32_t sectionBreakKind = -1;   // of the break ending the caret's paragraph; -1 for none
    int32_t spaceBefore = 0, spaceAfter = 0;
    int32_t listKind = -1;           // the kind byte of the current paragraph's list; -1 none
    int32_t cellVertical = -1, cellHorizontal = -1;
    std::string undoName, redoName;  // the operations undo and redo would take
    // The program.
    int32_t openDocs = 0;
    bool sideBySide = false;
    std::string otherDocName;        // with two open: the other one's file name
    int32_t docBarSelected = 0;
    int32_t defaultDocFormat = 0;
    int32_t defaultPasteCommand = kCmdPaste;
    std::string defaultPasteCaption = "&Paste";
    bool overtype = false;
    bool removableDrive = false;
    bool docBarEmbedded = false;
    bool recentPicturesEmpty = true;
    bool ignoredWordsEmpty = true;
    bool languageHistoryEmpty = true;
    std::string spellLanguage;
    bool openDropDownButton = false;
};

// What binding and the refresh ask of the command manager and the program; a null entry is the fallback named.
struct TMenuBindingServices {
    bool (*isEnabled)(int32_t id) = nullptr;        // fallback: enabled
    uint8_t (*isChecked)(int32_t id) = nullptr;     // 0, 1 or 2 (mixed); fallback: 0
    void (*execute)(int32_t id) = nullptr;          // fallback: nothing runs
    std::string (*hotKeyText)(int32_t id) = nullptr;  // "Ctrl+S"; fallback: none
    void (*fillFacts)(TMenuFacts& facts) = nullptr;   // fallback: the defaults of TMenuFacts
    // Bit 0x100 of the manager's flags: the running command came from a pop-up menu item.
    void (*setPopupCommand)(bool on) = nullptr;
};

// The accelerator of a caption, upper-cased; 0 for none ("&&" is a literal ampersand).
char AcceleratorOf(const std::string& caption);
// The caption, then a tab and the hot-key text of the command when it has one.
std::string MenuCaptionWithKey(const std::string& caption, int32_t id);

void BindMenu(TMenu* menu);
void BindMenuToCommands(TMenuItem* item);
void UpdateMenuCommands(TMenu* menu);
// One item of a menu refresh with the facts given (tests and the refresh share it).
void UpdateMenuItemState(TMenuItem* item, const TMenuFacts& facts, bool mainMenu);
void ResolveAcceleratorClash(TMenuItem* item);
// The click of every command item and command-bar button.
void CommandItemClick(TObject* sender);

// The click of a language item (identifier minus the language): the selection takes that language.
void LanguageItemClick(TObject* sender);

// Moves the current document's caret to the bookmark at that index of its bookmark list, selecting nothing.
void GoToBookmarkByIndex(int32_t index);

// Installs binding and refresh into the menus' services.
void InstallMenuBinding();
