// The sections pane: a list with one item per section over the report of the highlighted one. Made by
// CreateSectionsPane inside any parent window (the Control Board hosts it); the owner calls Refresh when
// the document or its selection changed and Relayout when the pane's size did.
#pragma once
#include <cstdint>
#include <string>

struct HWND__;
using HWND = HWND__*;

class TCustomControl;
class TDoc;
class THyperBox;
class TListBoxEx;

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
    // The "HYPERBOX" menu's "&Expand All" and "&Collapse All".
    void ExpandAll();
    void CollapseAll();
    // A report link: categories open and close, section links highlight, the check boxes toggle the
    // highlighted section's page flags or the document's note separators (each one undoable step); false for
    // the links whose actions are dialogs and the section commands' (the owner runs them).
    bool LinkClicked(int32_t id, int32_t object);

    TCustomControl* Window() const { return window_; }
    TListBoxEx* List() const { return list_; }
    THyperBox* Report() const { return report_; }
    int32_t Highlighted() const { return highlighted_; }

private:
    void SetCategories(uint8_t categories);

    TDoc* doc_ = nullptr;
    TCustomControl* window_ = nullptr;  // owns the list and the report
    TListBoxEx* list_ = nullptr;
    THyperBox* report_ = nullptr;
    int32_t highlighted_ = -1;
};

// The pane inside parent, showing the document (may be nil).
TSectionsPane* CreateSectionsPane(HWND parent, TDoc* doc);
