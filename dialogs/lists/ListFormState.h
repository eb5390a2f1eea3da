// The bullets and numbering dialog without its windows: one working copy per kind so that switching the kind
// tab keeps each kind's edits, the saved bulleted and numbered version of every outline level, and the rules
// its controls follow when they change a level.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "document/lists/AutoList.h"

class TDoc;

constexpr int kNoKind = -1;  // no list, or several lists (mixed)

class TListFormState {
public:
    // list: the list to edit (nil for none); mixed: the selection holds several lists or a mix. The kinds other
    // than the list's start as copies of the gallery's defaults, picture bullets duplicated into doc.
    TListFormState(TDoc& doc, const TAutoList* list, bool mixed, int32_t level);
    ~TListFormState();
    TListFormState(const TListFormState&) = delete;
    TListFormState& operator=(const TListFormState&) = delete;

    int Kind() const { return kind_; }
    bool Mixed() const { return mixed_; }
    // The working copy of the current kind, nil without one.
    TAutoList* Current() const { return kind_ == kNoKind ? nullptr : work_[kind_].get(); }
    // The highlighted level; a simple list's is 0.
    int32_t Level() const;
    TListLevel& CurrentLevel();

    // The kind tab: that kind's working copy becomes current.
    void SelectKind(int kind);
    void SelectLevel(int32_t level);
    // An outline level switched between bulleted and numbered: what it was is saved in its slot of the old
    // type, and the slot of the new type comes back.
    void SetLevelBulleted(bool bulleted);
    // "Number style": no number takes the level's placeholder out of the pattern; a number puts a missing one
    // in, before a closing separator pair or a lone separator; a start of 0 becomes 1 where numbers begin at 1.
    void SetNumberFormat(int32_t format);
    // The level-text editor's characters: without the level's placeholder the level has no number.
    void SetLevelText(const std::wstring& text);
    // "Insert level number": the placeholder of level is moved to the caret (a numberless level becomes
    // decimal when its own placeholder comes back); gives the caret after it.
    size_t InsertLevelNumber(int32_t level, size_t caret);
    // The start edit: disabled without a number; its least value.
    bool StartEnabled();
    int32_t LeastStart();

    // A gallery list loaded: its kind's working copy becomes a copy of it (picture bullets copied into the
    // document) and current; an outline's levels refill their slots.
    void LoadList(const TAutoList& list);
    // "(No list)" loaded: nothing to edit.
    void SetNoList();

    // OK: a new list for the caller (nil for none) and the level to go with it.
    std::unique_ptr<TAutoList> TakeResult(int32_t& level);

private:
    wchar_t Placeholder() const { return static_cast<wchar_t>(Level()); }
    TDoc& doc_;
    std::unique_ptr<TAutoList> work_[3];
    int kind_ = kNoKind;
    bool mixed_ = false;
    int32_t level_ = 0;
    TListLevel slots_[2][kListLevelCount];  // [0] bulleted, [1] numbered
};

// The pattern with the placeholder put in where a number style choice puts it.
std::wstring WithPlaceholder(const std::wstring& text, wchar_t placeholder);
