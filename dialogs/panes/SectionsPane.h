// The sections pane: a list with one item per section over the report of the highlighted one. Made by
// CreateSectionsPane inside any parent window (the Control Board hosts it); the owner calls Refresh when
// the document or its selection changed and Relayout when the pane's size did.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct HWND__;
using HWND = HWND__*;

class TCustomControl;
class TDoc;
class THyperBox;
class TNonDlgLabel;
class TSectionListBox;

class TSectionsPane {
public:
    explicit TSectionsPane(HWND parent);
    ~TSectionsPane();
    TSectionsPane(const TSectionsPane&) = delete;
    TSectionsPane& operator=(const TSectionsPane&) = delete;

    // nil: the pane shows nothing.
    void SetDoc(TDoc* doc);
    TDoc* Doc() const { return doc_; }
    // The list and the report brought up to date with the document (the report's text is handed to the box
    // only when it changed, so that the box keeps its scroll position).
    void Refresh();
    void Relayout(int32_t width, int32_t height);
    // The Control Board's colours for the pane, its labels, its rows and its report.
    void ApplyColorScheme();
    // The "HYPERBOX" menu's "&Expand All" and "&Collapse All".
    void ExpandAll();
    void CollapseAll();
    // A report link: categories open and close, section links highlight, the check boxes toggle the
    // highlighted section's page flags or the document's note separators, the dialog links edit the highlighted
    // section (each change one undoable step); false for a link the pane does not know.
    bool LinkClicked(int32_t id, int32_t object);

    // Runs a command of the program (the owner installs it): going to the highlighted section before a dialog,
    // the page-numbering dialog, and a double click's going to the section's start.
    std::function<void(int32_t id)> OnCommand;
    // Shows the section break kinds' menu at a screen point (the owner installs it); its items act at the caret.
    std::function<void(int32_t x, int32_t y)> OnBreakMenu;
    // Asks the program for an interface refresh at its next idle time (the owner installs it).
    std::function<void()> OnRequestRefresh;

    TCustomControl* Window() const { return window_; }
    TSectionListBox* List() const { return list_; }
    TNonDlgLabel* SectionsLabel() const { return sectionsLabel_; }
    TNonDlgLabel* PropertiesLabel() const { return propertiesLabel_; }
    THyperBox* Report() const { return report_; }
    int32_t Highlighted() const { return highlighted_; }

private:
    void SetCategories(uint8_t categories);
    void Run(int32_t id);
    void FocusDocument();
    // The dialog links (columns, page settings, page numbering, line numbers, note options): true when known.
    bool RunDialogLink(int32_t id);
    // The break before or after the highlighted section: the caret goes to it and the kinds' menu shows.
    void ShowBreakMenu(int32_t id);
    // The pointer rests on a row of the list (-1: on none): its section's text is highlighted in the document.
    void HoverRow(int32_t row);
    void EndHover();
    // A painted row: the list's top row is remembered, and a selected row the user moved to becomes the
    // highlighted section.
    void RowPainted(int32_t row, bool selected);

    TDoc* doc_ = nullptr;
    TCustomControl* window_ = nullptr;  // owns the list and the report
    TNonDlgLabel* sectionsLabel_ = nullptr;
    TSectionListBox* list_ = nullptr;
    TNonDlgLabel* propertiesLabel_ = nullptr;
    THyperBox* report_ = nullptr;
    bool filling_ = false;  // the list's rows are being replaced: what paints then is no choice of the user's
    int32_t highlighted_ = -1;
    int32_t clickX_ = 0, clickY_ = 0;  // the last link click, on the screen
    int32_t hoverRow_ = -1;            // the row whose section the document highlights
    int32_t hoverSuspendedRow_ = -1;   // a double-clicked row highlights nothing until the pointer leaves it
};

// The pane inside parent, showing the document (may be nil).
TSectionsPane* CreateSectionsPane(HWND parent, TDoc* doc);

// What a report link does, shown while the pointer rests on it; empty for links that explain themselves.
std::string SectionsLinkHint(int32_t id);
// The pointer over a report link: the arrow over the category headings and the check boxes, the hand elsewhere.
int32_t SectionsLinkCursor(int32_t id);
