// What toolbar customisation does to the layouts, without its dialog: which bars are on, what a bar's palette
// offers, adding, moving and removing a bar's buttons, the copies Cancel puts back, and rebuilding the bars.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commands/toolbars/ToolbarSettings.h"

// The bar being edited (-1 when the selected entry of the dialog's list is not checked) and the bar whose button
// was clicked last while customising (-1 when none).
extern int32_t SelectedBar;
extern int32_t ClickedBar;

// The document bar is on when its option is on and it is not embedded; in the classic style bar 7 always is;
// any other bar when the current layout does not switch it off.
bool IsBarEnabled(int bar);
// The bars the current layout switches off, one bit each (the band leaves them out).
uint32_t DisabledBarsMask();
// The default commands of the bar: the classic list for bar 7 in the classic style, else its category's.
void DefaultBarCommands(int bar, std::vector<int32_t>& list);
// The commands the palette offers for the bar from the category's list: those not on the bar yet that have a
// picture or are combo boxes, then the separator and the row break.
std::vector<int32_t> PaletteCommands(int bar, int category);

// Edits of the current layout's bar; each gives the bar its own list and marks the layout customised.
// position -1 (or past the end) appends. False when nothing changed.
bool InsertBarCommand(int bar, int32_t command, int position);
bool MoveBarCommand(int bar, int from, int to);
bool RemoveBarCommand(int bar, int index);
// The width a finished resize stores: a width equal to the default is stored as 0. False when it stays as it was.
bool StoreBarWidth(int bar, int32_t width);
// The same for the band docked at a side, whose bars all share its width.
bool StoreSideBandWidth(int32_t width);

// The rows of a bar docked at a side; rows equal to the bar's default are stored as 0. False when they stay.
bool StoreSideBarRows(int bar, int32_t rows);
// What the edited bar's row grip asks while the band is at a side: the rows are stored, the bars rebuilt and the
// dialog follows as after a resize.
void ApplySideBarRows(int bar, int32_t rows);

// The resize handles of the band's bars: only the bar being edited can be sized, by dragging its red edge (a
// double click there gives back the default width); at a side that sizes the whole band. A finished resize is
// stored, the bars are rebuilt and then afterResize runs. Off: no bar keeps a handle.
// The edited bar's combo boxes take handles on their right edges too: a finished resize stores the box's width and
// runs afterComboResize (stored: the width changed), which must rebuild later, not at once, as the box is in its
// own mouse handling.
void SetBarResizeHandles(bool on, std::function<void()> afterResize,
                         std::function<void(bool stored)> afterComboResize = nullptr);
// The width of a combo box on a bar; a width equal to the default is stored as 0 and at the top the bar's stored
// width is raised to what its items need. False when it stays as it was.
bool StoreComboWidth(int bar, int32_t command, int32_t width);
// The band's bars follow the bar being customised: it shows its combo boxes by name and its split buttons whole,
// the others as usual.
void MarkCustomizedBar();
// The size hint shown while a bar's edge is dragged.
std::wstring BarSizeText(int32_t width);

// "DocBarAlign": the document bar in the band, or on a row of its own at the top.
constexpr uint8_t kDocBarEmbedded = 0;
constexpr uint8_t kDocBarTop = 1;

// What the dialog copies on opening and Cancel puts back: both layouts, the style and the document bar's two
// options.
class TCustomizeSnapshot {
public:
    TCustomizeSnapshot();
    void Take();
    void Restore() const;
    uint8_t Style() const { return style_; }
    bool DocBar() const { return docBar_; }
    uint8_t DocBarAlign() const { return docBarAlign_; }

private:
    TToolbarSettings bands_;
    TToolbarSettings classic_;
    uint8_t style_ = 0;
    bool docBar_ = false;
    uint8_t docBarAlign_ = 0;
};

// Restore Default: the current layout to its defaults and the document bar's options to those of the snapshot.
void RestoreDefaultLayout(const TCustomizeSnapshot& opening);

// Applies the current layout everywhere: the bars are rebuilt and the interface refreshed.
void RebuildToolbars();

// The customising state of the command system and the framework together.
void SetCustomizing(bool on);
