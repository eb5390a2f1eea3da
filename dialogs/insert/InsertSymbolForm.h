// The "Symbols & Characters" window: one for the whole process, made on first use and hidden, not freed, when
// closed. Non-modal it inserts characters into the active document from a font's character grid, the
// favourites row or the special characters; modal (ChooseSymbol) it picks a font and a character for another
// dialog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/insert/CharMap.h"
#include "dialogs/insert/FavouriteSymbols.h"
#include "foundation/Seam.h"
#include "framework/dialogs/PopupForms.h"

class TButton;
class TComboBox;
class TComboBoxW;
class TDoc;
class TEdit;
class TLabel;
class TListBox;
class TRadioButton;
class TStrings;
class TTabControl;
class TWinControl;

// What the window asks of the program: the commands of the special characters, the hot-key manager's favourites
// and symbol keys (it inserts into the shell's active document). A null entry: no command, no favourites kept, no
// hot keys shown.
struct TSymbolWindowServices {
    void (*runCommand)(int32_t id) = nullptr;
    // The favourites' lines ("<font><TAB><code>") read and written back.
    void (*readFavourites)(TStrings& lines) = nullptr;
    void (*writeFavourites)(const TStrings& lines) = nullptr;
    // The text of the hot key of the symbol in the font of that exact name, "" when it has none.
    std::string (*symbolHotKeyText)(const std::wstring& font, int32_t code) = nullptr;
    // The text of a command's first hot key, "" when it has none.
    std::string (*commandHotKeyText)(int32_t command) = nullptr;
};

// The window's modes: non-modal insertion, or picking a symbol for another dialog.
enum TSymbolWindowMode : uint8_t { swmInsert = 0, swmChoose = 1, swmChooseFixed = 2 };

class TInsertSymbolForm : public TFloatingNonModalForm, public ICharMapOwner {
public:
    explicit TInsertSymbolForm(TComponent* owner);

    // The character grid on that font (its exact name as UTF-8; "Symbol" when it is not listed) and code; the first
    // page.
    void ShowSymbol(const std::string& fontName, int32_t code);
    // ShowSymbol, then the grid focused with the character magnified (a symbol field double-clicked). A font
    // whose table lacks the code but has plainCode (a symbol font with a plain Unicode table) shows plainCode.
    void ShowSymbolMagnified(const std::string& fontName, int32_t code, int32_t plainCode);
    // Refills the font list (the installed fonts changed).
    void RefreshFonts();
    // Inserts the symbol the code box names (the Insert button on the first page, a double click): true when
    // something went in or the modal run ended with OK.
    bool InsertSelected();
    // The "Special Characters" page's row runs its command.
    void RunSpecialRow(int32_t row);
    void AddFavourite();
    void DeleteFavourite();
    // The radix of the code box: the code is written again in the new radix.
    void SetHexadecimal(bool hex);
    // The code the box names, or none.
    std::optional<int32_t> TypedCode() const;
    // The grid inserting refers to: the favourites grid when it is current, has characters and its selected
    // code is the typed code; else the character grid.
    TCharMap& InsertGrid() const;
    void UpdateButtons();

    // Modal use; the result is the chosen code (0 for Cancel), fontName the chosen font's exact name.
    int32_t Choose(std::wstring& fontName, int32_t code, const std::vector<uint16_t>& allowed, TSymbolWindowMode mode);

    void CharMapCodeChanged(TCharMap& grid) override;
    void CharMapActivated(TCharMap& grid) override;
    bool CharMapIsInsertTarget(const TCharMap& grid) const override;
    void CharMapDblClick(TCharMap& grid) override;

    TTabControl* PageControl = nullptr;
    TLabel* FontLbl = nullptr;
    TComboBoxW* FontCmbBx = nullptr;
    TLabel* SubsetLbl = nullptr;
    TComboBox* SubsetCmbBx = nullptr;
    TCharMap* CharMap = nullptr;
    TLabel* FavLbl = nullptr;
    TButton* AddToFavBtn = nullptr;
    TButton* DelFavBtn = nullptr;
    TCharMap* FavCharMap = nullptr;
    TLabel* CodeLbl = nullptr;
    TEdit* CodeEdt = nullptr;
    TRadioButton* DecRadBtn = nullptr;
    TRadioButton* HexRadBtn = nullptr;
    TLabel* HotKeyLbl = nullptr;
    TEdit* HotKeyEdt = nullptr;
    TButton* HotKeyBtn = nullptr;
    TLabel* SpecCharLbl = nullptr;
    TLabel* SpecKeyLbl = nullptr;
    TListBox* SpecSymbLstBx = nullptr;
    TButton* ClipBtn = nullptr;
    TButton* CopyBtn = nullptr;
    TButton* InsertBtn = nullptr;
    TButton* CloseBtn = nullptr;

    TSymbolWindowMode Mode() const { return mode_; }
    TCharMap* CurrentGrid() const { return current_; }
    const TFavouriteSymbols& Favourites() const { return favourites_; }

private:
    bool Hex() const;
    void ShowPage(int32_t page);
    // The controls of the two pages (each shown with its page).
    std::vector<TControl*> PageControls() const;
    void Layout();
    void UpdateFontControls();
    // The font list's items by their exact names (UTF-8, as the window keeps every font name).
    void SetFontItems(const std::vector<std::string>& fonts);
    int32_t IndexOfFont(const std::string& font) const;
    std::string SelectedFontName() const;
    void SelectSubsetOf(uint16_t code);
    void FontChange();
    void SubsetChange();
    void CodeChange();
    void WriteCode(const std::string& text);
    void LoadFavourites();
    void SaveFavourites();
    void ShowFavourites(int32_t select);
    void Close(bool ok);
    void DrawSpecialRow(int32_t index, const TRect& rect, bool selected);

    TFavouriteSymbols favourites_;
    TCharMap* current_ = nullptr;
    std::vector<std::string> fontNames_;  // invariant: the font list's items, in order, as UTF-8
    TSymbolWindowMode mode_ = swmInsert;
    bool ready_ = false;   // off while the window sets its own controls
    bool typing_ = false;  // the code box is being typed in: the grid does not write it back
};

// The one window, made hidden on first use; nil after FreeSymbolsWindow.
TInsertSymbolForm& SymbolsWindow();
bool SymbolsWindowExists();
void FreeSymbolsWindow();
// Command 3580: the window made when needed, brought to the front or shown.
void ShowSymbolsWindow();
// The window picks a symbol for another dialog (mode 1, or 2 with allowed characters and no font list): the
// chosen code, 0 when cancelled; fontName, the exact name, in and out. The window is left as it was.
int32_t ChooseSymbol(std::wstring& fontName, int32_t code, const std::vector<uint16_t>& allowed, int32_t mode);
