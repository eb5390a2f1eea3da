// TFindPanel: the find pane of the Control Board. It mirrors the "Find/Replace" window's boxes and options (the
// find session holds them for both), searches the documents of its scope in idle time slices and lists every hit
// with a line of context; a hit's link selects it in its document.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/FindResultsText.h"
#include "foundation/Seam.h"
#include "framework/base/CustomControl.h"
#include "tools/find/PanelHits.h"

class TButton;
class TGlyphButton;
class TCheckBox;
class TComboBox;
class TComboBoxW;
class TCommandBar;
class THyperBox;
class TLabel;
class TPopupMenu;
struct THintInfo;

// What the pane asks of the shell; null entries: nothing happens (no documents, no refresh).
struct TFindPanelServices {
    // The open documents in the dispatcher's order (a hit link names a document by its index here).
    std::vector<TDoc*> (*openDocs)() = nullptr;
    // The documents selected in the document bar.
    std::vector<TDoc*> (*selectedDocs)() = nullptr;
    // Brings a document to the front and focuses its window.
    void (*activateDoc)(TDoc& doc) = nullptr;
    void (*requestRefresh)() = nullptr;
    // The pane's options menu ("FINDPANEL") at a screen point.
    void (*showOptionsMenu)(int32_t x, int32_t y) = nullptr;
    // The window's Find Next on the active document (Enter in "Find what").
    void (*findNext)() = nullptr;
    // Esc was pressed during a long Replace All.
    bool (*escPressed)() = nullptr;
};

// The result box's links: a document's header, and hit n and its "Replace" link of the document at index d
// among the open documents (frlFirstHit + d, frlFirstReplace + d, with n as the link's object).
enum TFindResultLink : int32_t { frlDocHeader = 50, frlFirstHit = 1000, frlFirstReplace = 10000 };
// The results are rebuilt this long after the last change.
constexpr uint32_t kResultsDelayMs = 1000;

// The registered messages the pane answers for the scenario harness: the centre of hit wParam's link, as
// MAKELONG(x, y) in the pane's client coordinates, or -1 when it does not show; and the pane's state: wParam 0
// the number of hits once the search is complete (-1 before), 1 whether the active document shows them
// highlighted.
constexpr const char* kFindHitPointMessage = "VelmoranFindHitPoint";
constexpr const char* kFindPaneStateMessage = "VelmoranFindPaneState";

// A hit link's hint: "Line %d" or "Page %d", then the click sentence.
std::string HitHintText(bool pageLayout, int32_t number);

class TFindPanel : public TCustomControl, public TBoardPane {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFindPanel(TComponent* owner);
    ~TFindPanel() override;

    TWinControl& Control() override { return *this; }
    // The Control Board's refresh of the pane (scope items, mirrored boxes, enabling, status and results).
    void Refresh(TDoc* doc) override;
    void ForgetDoc(const TDoc& doc) override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    void Dispatch(TMessage& message) override;

    void Relayout(int32_t width, int32_t height);
    // The toolbars were rebuilt: the format bars go, made again with the bars' new size at the next layout.
    void FreeFormatBars();
    // The documents searched: the active one, the selected ones (two or more) or all open ones.
    std::vector<TDoc*> GetScopeDocs() const;
    // Compiles the pane's patterns without showing anything; empty when "Find what" is valid.
    std::wstring CheckPatterns();
    // One idle pass: a pending box change taken over, then one time slice of the first unfinished document of
    // the scope. True when the pane searched.
    bool IdleStep();
    // The pane's search timing starts again (an edit in the active document, a change in the pane).
    void Restart(uint32_t tick);

    // A result link (50 a document's header, 1000 + n a hit of document n, 10000 + n its "Replace").
    void ResultLinkClick(int32_t link, int32_t object);
    std::string ResultLinkHint(int32_t link, int32_t object);
    // The pointer rests on a result link (0: on none): with hovered items highlighted (the view's option), a hit
    // or its "Replace" link shows the hit highlighted in its document, brought to the front; leaving the links
    // ends the active document's highlight.
    void ResultHover(int32_t link, int32_t object);
    void SelectAll();
    void ReplaceAll();

    // Whether every document of the scope has been searched through; the total of their hits.
    bool ResultsComplete() const { return complete_; }
    int64_t TotalHits() const;
    bool PatternValid() const { return patterns_.findValid; }
    TFindScope Scope() const { return scope_; }
    void SetScope(TFindScope scope);
    // The box's change as a key press would make it (the first notice only marks it pending).
    void FindTextTyped();

    TLabel* ScopeLbl = nullptr;
    TComboBox* ScopeCmbBx = nullptr;
    TGlyphButton* OptionsBtn = nullptr;
    TLabel* FindLbl = nullptr;
    TComboBoxW* FindCmbBx = nullptr;
    TGlyphButton* FindSymBtn = nullptr;
    TGlyphButton* MoreLessBtn = nullptr;
    TCheckBox* FindFmtChkBx = nullptr;
    TLabel* ReplaceLbl = nullptr;
    TComboBoxW* ReplaceCmbBx = nullptr;
    TGlyphButton* RplcSymBtn = nullptr;
    TCheckBox* RplcFmtChkBx = nullptr;
    // Beside each "Format" box in the long layout while the window's is checked: the criteria of its format.
    TCommandBar* FindFmtBar = nullptr;
    TCommandBar* RplcFmtBar = nullptr;
    TLabel* StatusLbl = nullptr;
    THyperBox* ResultBox = nullptr;
    TButton* SelectAllBtn = nullptr;
    TButton* ReplaceAllBtn = nullptr;

protected:
    void Paint() override;

private:
    void ControlClick(TObject* sender);
    void EnsureFormatBars();
    void ShowFormatBars();
    void TakeBoxText(TComboBoxW* box);
    void BoxKeyDown(TComboBoxW* box, uint16_t& key);
    void ShowSymbolMenu(int boxIndex);
    void Recompile();
    void SelectHit(TDoc& doc, int32_t hit);
    std::wstring ResultsText(const std::vector<TDoc*>& docs, bool replaceMode, bool& selectable);
    TDoc* DocAt(int32_t index) const;

    TFindScope scope_ = fsCurrentDoc;
    bool handlers_ = false;        // off while the pane sets its own controls
    bool complete_ = false;
    bool busy_ = false;            // a slice or a button's action runs
    uint32_t lastChange_ = 0;      // tick of the last change; 0 none pending
    TComboBoxW* pending_ = nullptr;  // a box whose change is taken over at the next idle pass
    TPanelPatterns patterns_;
    std::wstring compiledKey_;     // what patterns_ was compiled from
    bool compiled_ = false;
    TPopupMenu* symbolMenu_ = nullptr;
    int32_t topLine_ = 0;
    int32_t laidWidth_ = -1, laidHeight_ = -1;
    std::wstring shownText_;
    bool shownResults_ = false;  // the box shows results, not a message
    std::vector<std::wstring> shownFindHistory_, shownReplaceHistory_;
    TDoc* hoverDoc_ = nullptr;  // the document whose hit the pointer highlights
    int32_t hoverLink_ = 0, hoverHit_ = -1;
};

// The one pane, nil until the board made it.
TFindPanel* FindPanel();
TBoardPane* MakeFindPanelPane(int tab, TComponent* owner);
// The pane shows on a visible board with its tab active.
bool FindPanelShown();
