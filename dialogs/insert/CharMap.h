// The character grid of the symbols window as a window: the grid logic of TCharMapGrid painted cell by cell,
// driven by the keys, the mouse and the drag's auto-scroll timer, with a magnifier pop-up over the selected
// cell. Two kinds: the character grid (the characters a font's Unicode table has, or a given list) and the
// favourites grid (one row, each symbol with its own font).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/insert/CharMapGrid.h"
#include "dialogs/insert/SymbolSubsets.h"
#include "framework/base/CustomControl.h"

struct HFONT__;
typedef HFONT__* HFONT;

class TCharMap;
class TCursorTrap;

// What a grid tells the window that owns it.
class ICharMapOwner {
public:
    virtual ~ICharMapOwner() = default;
    // The selected code (or font) changed: the code box, the subset list and the buttons follow.
    virtual void CharMapCodeChanged(TCharMap& grid) = 0;
    // The user worked in the grid (focus, press, keys): it is the grid inserting refers to.
    virtual void CharMapActivated(TCharMap& grid) = 0;
    // The grid whose selection the window would insert: its selected cell shows in the highlight colours.
    virtual bool CharMapIsInsertTarget(const TCharMap& grid) const = 0;
    // A double click on a character.
    virtual void CharMapDblClick(TCharMap& grid) = 0;
};

class TCharMap : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCharMap(TComponent* owner);
    ~TCharMap() override;

    // The kind and the owner; the grid is sized (16 columns, the visible rows, the scroll bar at the right).
    void Setup(ICharMapOwner* owner, bool favourites);

    TCharMapGrid& Grid() { return *grid_; }
    const TCharMapGrid& Grid() const { return *grid_; }
    bool Favourites() const { return grid_->Favourites(); }
    bool HasCharacters() const { return grid_->Count() > 0; }

    const std::string& FontName() const { return fontName_; }
    void SetFontName(const std::string& name) { fontName_ = name; }
    // The characters offered instead of the font's table (empty: the table).
    void SetAllowed(std::vector<uint16_t> codes) { allowed_ = std::move(codes); }
    const std::vector<uint16_t>& Allowed() const { return allowed_; }
    // True when the font's Unicode character table was read (the character grid after Reload).
    bool HasUnicodeTable() const { return unicodeTable_; }
    const std::vector<TSymbolSubset>& Subsets() const { return subsets_; }

    // The fonts made again for the font name; the character grid reads its characters and subsets and selects
    // its code again (or the first character).
    void Reload();
    // The favourites grid's symbols, each with its font.
    void SetFavourites(const std::vector<uint16_t>& codes, const std::vector<std::string>& fonts);

    // Selects and shows the change: repaint, the scroll bar, the owner's code box, the magnifier.
    void SelectChar(uint16_t code, const std::string& font, std::optional<int32_t> scrollTarget, bool magnify);
    void SelectIndex(int32_t index, std::optional<int32_t> scrollTarget, bool magnify);
    // The code in the owner's code box, written by the grid: the selected code's text, "" without characters.
    std::string CodeText(bool hex) const;

    bool Dragging() const { return trap_ != nullptr; }
    bool MagnifierShown() const;
    HWND MagnifierHandle() const { return magnifier_; }

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void DestroyWnd() override;

    // The magnifier's paint and mouse (its window procedure calls these).
    void PaintMagnifier(HDC dc);
    void MagnifierMouse(uint32_t msg, int32_t screenX, int32_t screenY);

protected:
    void Paint() override;

private:
    void Apply(const TCharMapChange& change);
    void SyncScrollBar();
    void InvalidateRow(int32_t row);
    void PlaceMagnifier();
    void PaintCell(HDC dc, int32_t index, int32_t column, int32_t row);
    void Press(int32_t x, int32_t y);
    void EndDrag();
    void DragTimer();
    void Scroll(int32_t code);

    std::unique_ptr<TCharMapGrid> grid_;
    ICharMapOwner* owner_ = nullptr;
    std::string fontName_;  // the exact name as UTF-8 (favourites: each cell's own, in the grid)
    std::vector<uint16_t> allowed_;
    std::vector<TSymbolSubset> subsets_;
    bool unicodeTable_ = false;
    HFONT cellFont_ = nullptr;  // owned
    HFONT largeFont_ = nullptr; // owned
    HWND magnifier_ = nullptr;  // owned; made with the grid's window
    uint32_t lastPress_ = 0;    // the message time of the last press
    bool scrollNotify_ = true;  // off while the grid moves its own scroll bar
    std::unique_ptr<TCursorTrap> trap_;
};

// The window class of the magnifier pop-up and the grid's component class: once, at start-up.
void RegisterCharMapClasses();
