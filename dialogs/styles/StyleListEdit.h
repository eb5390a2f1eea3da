// The working copy the style dialogs edit: a change record holding a copy of the document's style list, each
// working style's source index (its index in the document's list, -1 for a style made here), the styles
// deleted and changed by source index, and the style to apply. The document changes only when the record is
// handed to eoChangeStyleList, as one undo step.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TAutoList;
class TDoc;
class TFormatStyleListInfo;
class TStyle;
class TStyleList;
struct TImportStylesInfo;

// What OK finds wrong with the working list, the first conflict in list order.
enum TStyleListConflict : uint8_t { slcNone, slcSameName, slcSameHotKey };
struct TStyleListCheck {
    TStyleListConflict conflict = slcNone;
    int32_t first = -1;
    int32_t second = -1;  // the style the user is taken to
    std::string message;
};

class TStyleListEdit {
public:
    // A working copy of the document's styles; styleToApply is the style selected first (-1 none).
    TStyleListEdit(TDoc& doc, int32_t styleToApply);
    ~TStyleListEdit();
    TStyleListEdit(const TStyleListEdit&) = delete;
    TStyleListEdit& operator=(const TStyleListEdit&) = delete;

    TStyleList& Styles();
    TFormatStyleListInfo& Record() { return *record_; }
    TDoc& Doc() const { return doc_; }
    int32_t SourceOf(int32_t index) const;

    // Adds a user style named by NewStyleName, based on the default style and followed by itself; its index.
    int32_t AddNewStyle();
    // Takes back a new style whose editor was cancelled.
    void RemoveStyle(int32_t index);
    // The style and every style derived from it that came from the document are recorded as changed (once).
    void MarkChanged(int32_t index);
    // The editor's OK: the working style takes the edited copy's values, recorded as changed with the styles
    // below it.
    void TakeEdited(int32_t index, const TStyle& edited);
    // Makes target the dragged style's base (CanRebase must allow it) and records the change.
    void Rebase(int32_t dragged, int32_t target);

    // A list definition a working style is to use (the editor's list dialog made it): an equal definition of
    // the document, or one adopted earlier, serves instead; else the record keeps it until the change adds it
    // to the document in the same undo step. The handle the style is to carry.
    int32_t AdoptList(std::unique_ptr<TAutoList> list);

    // Imports the chosen styles of info's source (asking before a same-named style is replaced when
    // info.Replace): replaced styles are recorded as changed; a list definition of another document becomes one
    // copy, shared by every imported style that used it, which joins this document with the change. first: the first added style, else
    // the first replaced. False when nothing was imported or the user cancelled.
    bool Import(TImportStylesInfo& info, int32_t& first);

    // Deletes the style at current after the user's answer (silent: as if Yes): the default style is refused;
    // with derived styles Yes deletes them too and No deletes it alone, its children taking its base. current
    // moves to the style's base. False when nothing was deleted.
    bool DeleteStyle(int32_t& current, bool silent);

    // OK's check: the first pair of styles with the same display name, else with the same hot key.
    TStyleListCheck Check() const;

    // The record for eoChangeStyleList after OK (applyIndex -1) or Apply (the selected style): without a
    // working list when nothing was deleted or changed and the count is the same. The edit is spent afterwards.
    std::unique_ptr<TFormatStyleListInfo> Finish(int32_t applyIndex);

private:
    void AddChanged(int32_t index);

    TDoc& doc_;
    std::unique_ptr<TFormatStyleListInfo> record_;
    std::vector<int32_t> sources_;  // invariant: one per working style
    int32_t originalCount_ = 0;
};

// OK's end of an edit: Finish(-1), and its change to the document's style list run as one undo step while the caret
// and the view stay where they are. Nothing is run, and false returned, when the edit changed nothing.
bool CommitStyleListEdit(TStyleListEdit& edit);
