// The reveal-formatting pane: the scope list over the report box, or the "Comparing formatting:" caption
// while two selections are compared. Made by CreateRevealPane inside any parent window (the Control Board
// hosts it); the owner calls Refresh when the document or its selection changed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/panes/RevealReport.h"

class TComboBox;
struct HWND__;
using HWND = HWND__*;

class TCustomControl;
class TDoc;
class THyperBox;
class TLabel;

// What the pane asks of the program: a program command run on the active document (the style list dialog of the
// style links, the picture selection of the shape links; without it those links do nothing), and a visit of every
// open document (without it the direct-only switch forgets the census of the pane's document alone).
struct TRevealPaneServices {
    void (*runCommand)(int32_t id) = nullptr;
    void (*forEachOpenDoc)(void (*visit)(TDoc& doc)) = nullptr;
};

class TRevealPane {
public:
    explicit TRevealPane(HWND parent);
    ~TRevealPane();
    TRevealPane(const TRevealPane&) = delete;
    TRevealPane& operator=(const TRevealPane&) = delete;

    void SetDoc(TDoc* doc);
    TDoc* Doc() const { return doc_; }
    void Refresh();
    void Relayout(int32_t width, int32_t height);
    void ExpandAll();
    void CollapseAll();
    // A report link: categories, the direct-only option, group toggles, the comparison's buttons and its copying
    // of formatting, selecting the text a link names, the font and paragraph dialogs on it, the style editor and
    // the style list dialog, deleting unused styles; false for a link not answered here. tag: the group's.
    bool LinkClicked(int32_t id, int32_t object, const std::wstring& tag);
    // What a link does, shown while the pointer rests on it; empty for the links that need no words.
    std::wstring LinkHint(int32_t id, int32_t object) const;
    // Starts the comparison (state 1), as the compare-formatting command does.
    void BeginCompare();

    TCustomControl* Window() const { return window_; }
    THyperBox* Report() const { return report_; }
    TComboBox* Scope() const { return scope_; }
    const TRevealReport& LastReport() const { return last_; }

private:
    // The ranges a selecting or dialog link names (from the last report); nil for another link or none.
    const std::vector<TDocRangeRec>* LinkRanges(int32_t id, int32_t object) const;

    void DirectFormattingLinkClicked(int32_t id, int32_t object);
    void ChooseStyleFor(int32_t id, int32_t object);
    void SelectShapes(int32_t which);
    void SelectLinkRanges(const std::vector<TDocRangeRec>& ranges);
    // What the scope list names: the whole document (or the edited header or footer), else the selection.
    std::vector<TDocRangeRec> ScopeRanges() const;
    // The hovered link's text highlighted in the document, or the highlight ended.
    void HoverChanged();
    // The ranges a link speaks of (selecting links and object lines); wholePars: highlighted as paragraphs.
    std::vector<TDocRangeRec> HoverRanges(int32_t id, int32_t object, bool& wholePars) const;

    mutable std::vector<TDocRangeRec> single_;  // a piece link's one range as a list
    TDoc* doc_ = nullptr;
    TCustomControl* window_ = nullptr;  // owns the controls
    TLabel* caption_ = nullptr;
    TComboBox* scope_ = nullptr;
    TLabel* comparing_ = nullptr;
    THyperBox* report_ = nullptr;
    TRevealReport last_;
    bool ready_ = false;
    bool hovering_ = false;  // a highlight of ours runs
};

TRevealPane* CreateRevealPane(HWND parent, TDoc* doc);

// The pointer over a report link: the arrow over the category headings, the hand elsewhere.
int32_t RevealLinkCursor(int32_t id);
