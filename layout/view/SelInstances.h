// Selected-text instances: the other occurrences of a selected word, found in the background and highlighted
// while the selection stands.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TDoc;
class TDocView;

constexpr int32_t kMaxInstanceTextLength = 1024;  // characters of a selection whose instances are looked for
constexpr uint32_t kInstancesSliceMs = 100;       // the idle duty's longest slice, and its least pause

// TDocView::InstancesState beside the next paragraph to search (0 or above).
enum : int32_t { kInstancesNone = -1, kInstancesShown = -2 };

// How a paragraph's text is matched against the instances text (the selection in find-pattern form). Installed
// by the find engine: the find pattern language's matching, which folds accents and the space, dash and quote
// groups as Find does. Fallback: the text compared with case folded.
struct TSelInstancesServices {
    // The [first, end) character ranges in the paragraph (its mark left out) where the pattern matches.
    void (*matchPar)(TDoc& doc, int32_t par, const std::wstring& pattern,
                     std::vector<std::pair<int32_t, int32_t>>& found) = nullptr;
};

// Resets the instances and, for a single whole-word selection within a paragraph of at most
// kMaxInstanceTextLength characters with a letter or digit in it, arms a search from the editable text's start.
void FindSelInstances(TDoc& doc);
// Searches from the state's paragraph on for about budgetMs (one paragraph at least), skipping hidden
// paragraphs; after the last one the instances are shown. True while the search has more to do.
bool SearchSelInstancesSlice(TDoc& doc, uint32_t budgetMs);
// The number of instances found so far (all of them once the search is complete).
int32_t SelInstanceCount(TDoc& doc);
// A search is armed and the last slice ended kInstancesSliceMs ago or more.
bool InstancesSearchDue(TDoc& doc, uint32_t now);
// Nothing to search and nothing shown; a repaint in 100 ms when more than one instance was shown. Nothing while
// the document holds them (they are being made the selection or stand in for it).
void ClearSelInstances(TDoc& doc);
// ClearSelInstances without the repaint and whatever is held: the search and its result are dropped.
void ResetSelInstances(TDoc& doc);
// The instances become the selection (the Enter key with "The &Enter Key Selects Highlighted Instances").
void SelectSelInstances(TDoc& doc);
// The instances painted as the selection they would become (on), or as the highlight again (off); a repaint when
// that changes while they are shown. One document at a time; any reset of its instances ends it.
void PreviewSelInstances(TDoc& doc, bool on);
bool SelInstancesPreviewed(const TDocView& view);
// The view goes: it previews nothing any more.
void ForgetSelInstancesPreview(const TDocView& view);
// Shown: the search finished, not in print preview, two instances at least, one selected range and no find
// highlight.
bool ShowsSelInstances(TDoc& doc);
// The painters paint the instances as the selection between two calls: the first makes the instances (less the
// one that is the selection) the selection, the second puts the selection back. Each exchanges the selection's
// paint region with the instances' and toggles the alternate-highlight flag.
void SwapSelInstances(TDoc& doc);
