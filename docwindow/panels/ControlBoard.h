// TControlBoard: the side panel of the main window with a header of tab buttons, the active tab's pane and its
// tab toolbar. One board stands at the left or right edge, or two stand at both edges; the settings of the view
// options say which tabs each shows.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"
#include "dialogs/bars/BarMetrics.h"
#include "framework/base/CustomControl.h"

class TCommandBar;
class TDoc;
class TBoardPane;

// What the board asks of the main window above it; null entries: nothing happens.
struct TControlBoardServices {
    // The board's pop-up menu ("CBOARD", the second board's ids shifted by 30) at a screen point.
    void (*showBoardMenu)(int board, int32_t x, int32_t y) = nullptr;
    // The main window's pointer is the format picker.
    bool (*formatPickerOn)() = nullptr;
    // The main window refreshes its interface soon (the active pane is filled then).
    void (*requestRefresh)() = nullptr;
};

// A registered message the board answers with the client centre of a small button (wParam 0 settings, 1 help,
// 2 close) as MAKELONG(x, y), -1 for none: the scenario driver points at the painted buttons.
constexpr const char* kBoardButtonCentreMessage = "VelmoranBoardButtonCentre";

class TControlBoard : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    TControlBoard(TComponent* owner, int boardIndex);
    ~TControlBoard() override;

    void Dispatch(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

    int BoardIndex() const { return board_; }
    // The header bar from the settings, the board's colours; the tab buttons of panes not built are left off.
    void LayoutPanes();
    // The width beyond the minimum is stored and the board laid out (the size change).
    void StoreWidthAndLayout();
    // Makes a tab this board's active one; a switched-off or already shown tab is ignored.
    void ActivateTab(int tab);
    // The header buttons' down state, the active pane made when missing and filled from the document.
    void RefreshActiveTab(TDoc* doc);
    void BuildTabToolbar();
    // The shown tab, when it is switched off, moved to the other board or has no pane, gives way to the stored
    // active tab, else to the first tab this board can show.
    void EnsureShownTab();
    // Whether this board shows the tab under the current settings and its pane can be made.
    bool HoldsTab(int tab) const;

    // The tab whose pane shows on this board, -1 none.
    int ShownTab() const { return shownTab_; }
    TCommandBar* HeaderBar() const { return header_; }
    TCommandBar* TabToolbar() const { return tabBar_; }
    // The three small buttons at the top right, in client coordinates: 0 settings, 1 help, 2 close.
    TRect SmallButtonRect(int which) const;
    // The small button at a client point, -1 none; and its hint.
    int SmallButtonAt(TPoint32 p) const;
    static std::string SmallButtonHint(int which);
    // Where the active pane stands.
    TRect ContentRect(int tab) const;

protected:
    void Paint() override;

private:
    void HeaderButtonClick(int tab);
    void HintShow(TMessage& m);
    void ShowTab(int tab, bool remember);
    void RequestRefresh();
    void PlacePane(int tab);

    int board_;
    int shownTab_ = -1;
    TCommandBar* header_ = nullptr;  // owned as a component
    TCommandBar* tabBar_ = nullptr;
    int toolbarTab_ = -1;  // the tab the tab toolbar was built for
    bool laidOut_ = false;
    // The width and metrics of the last whole layout by a size change: a change of the height alone keeps it.
    int32_t laidOutWidth_ = -1;
    TBarMetrics laidOutMetrics_;
};

// The two boards; the second exists only while two boards are placed. Set by the main window.
TControlBoard* ControlBoard();
TControlBoard* SecondControlBoard();
void SetControlBoards(TControlBoard* first, TControlBoard* second);
// Activates a tab on the board that holds it, showing the board first when hidden (6500).
void ShowControlBoardTab(int tab);
// The board that holds a tab under the current settings (nil: it does not exist yet).
TControlBoard* BoardOfTabNow(int tab);
