// Deleted and changed styles are recorded by their index in the document's list, never by their place in the
// working list: after a deletion the places move, and the operation must re-style the paragraphs that carry
// the old indexes. Indexes that move past deleted styles are counted against the original places, so two
// deletions never shift a style that lies between them twice.
#include "dialogs/styles/StyleListEdit.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <windows.h>

#include "dialogs/styles/StyleEditorChecks.h"
#include "dialogs/styles/StyleRebase.h"
#include "document/Doc.h"
#include "document/lists/AutoList.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/format/StyleListChange.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/List.h"
#include "foundation/numbers/Format.h"
#include "foundation/Seam.h"
#include "foundation/strings/CompareLocale.h"

namespace {

// AddChanged and DeleteStyle ask this before adding, which keeps each source index in a record
// list once.
bool ListHas(const TList& list, int32_t value) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.IntAt(i) == value) return true;
    return false;
}

// Walks from the end because a deletion moves the later entries down; a forward walk would step
// over the entry after each one removed.
void ListRemove(TList& list, int32_t value) {
    for (int i = list.Count() - 1; i >= 0; --i)
        if (list.IntAt(i) == value) list.Delete(i);
}

// The indexes are places in the working list at the time of the call, so they go stale as soon as
// a style is deleted. DeleteStyle therefore gathers them first and deletes last.
std::vector<int32_t> Derived(const TStyleList& styles, int32_t index) {
    TList found;
    styles.GetDerivedStyles(index, found, true);
    std::vector<int32_t> out;
    for (int i = 0; i < found.Count(); ++i) out.push_back(found.IntAt(i));
    return out;
}

}  // namespace

// The document's list is only read here. At the start each working place is its own source, so
// three styles give sources_ {0, 1, 2}; originalCount_ keeps the count that Finish compares with.
TStyleListEdit::TStyleListEdit(TDoc& doc, int32_t styleToApply)
    : doc_(doc), record_(std::make_unique<TFormatStyleListInfo>()) {
    record_->NewStyles = new TStyleList(&doc);
    record_->NewStyles->AssignStyles(doc.GetStyles());
    record_->StyleToApply = styleToApply;
    originalCount_ = record_->NewStyles->Count();
    for (int32_t i = 0; i < originalCount_; ++i) sources_.push_back(i);
}

TStyleListEdit::~TStyleListEdit() = default;

TStyleList& TStyleListEdit::Styles() { return *record_->NewStyles; }

// An index out of range gets the same -1 as a style made here, so callers can drop both with one
// test.
int32_t TStyleListEdit::SourceOf(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(sources_.size()) ? sources_[static_cast<size_t>(index)] : -1;
}

// The name is chosen before the style joins the list, so it cannot collide with itself. Next can
// be set only afterwards, since the style's own index is known once AddStyle returns it. The -1
// pushed to sources_ keeps one entry per working style; without it, SourceOf would answer for the
// wrong styles after later additions or deletions.
int32_t TStyleListEdit::AddNewStyle() {
    TStyleList& styles = Styles();
    auto* style = new TStyle(&styles);
    style->Name = style->DisplayName = NewStyleName(styles);
    style->BuiltInId = bsNoBuiltIn;
    style->Base = styles.Count() > 0 ? 0 : -1;  // a list without a default style gives no base to loop on
    const int32_t index = styles.AddStyle(style);
    if (index < 0) return -1;
    style->Next = index;
    sources_.push_back(-1);
    StyleManager().IdentifyBuiltInStyles(styles);
    return index;
}

// The list and sources_ lose the same place together. Nothing is recorded as deleted here: a
// cancelled new style has no source, and DeleteStyle records its sources before it calls this.
void TStyleListEdit::RemoveStyle(int32_t index) {
    if (index < 0 || index >= Styles().Count()) return;
    Styles().DeleteStyle(index);
    sources_.erase(sources_.begin() + index);
}

// Takes a working place but stores the source index. Styles made or imported here have none and
// are left out, as no index in the document's list stands for them.
void TStyleListEdit::AddChanged(int32_t index) {
    const int32_t source = SourceOf(index);
    if (source >= 0 && !ListHas(record_->ChangedStyles, source)) record_->ChangedStyles.AddInt(source);
}

// Derived styles are included because what they inherit may change with the style. Calling this
// repeatedly is harmless, since AddChanged skips sources already recorded.
void TStyleListEdit::MarkChanged(int32_t index) {
    AddChanged(index);
    for (int32_t derived : Derived(Styles(), index)) AddChanged(derived);
}

void TStyleListEdit::TakeEdited(int32_t index, const TStyle& edited) {
    TStyle* style = Styles().StyleAt(index);
    if (!style) return;
    MarkChanged(index);
    style->Assign(edited);
    StyleManager().IdentifyBuiltInStyles(Styles());
}

// A target that CanRebase refuses leaves the list and the record untouched, with no message.
void TStyleListEdit::Rebase(int32_t dragged, int32_t target) {
    if (!CanRebase(Styles(), dragged, target)) return;
    Styles().GetStyle(dragged)->Base = target;
    MarkChanged(dragged);
    StyleManager().IdentifyBuiltInStyles(Styles());
}

// The document's lists are searched first, then those adopted earlier. On a match the passed
// definition is freed on return, as the unique_ptr still owns it; release comes only once it is
// certain to be kept. A null list gives handle 0.
int32_t TStyleListEdit::AdoptList(std::unique_ptr<TAutoList> list) {
    if (!list) return 0;
    for (int i = 0; i < doc_.AutoLists.Count(); ++i) {
        const auto* own = static_cast<const TAutoList*>(doc_.AutoLists[i]);
        if (SameAutoLists(*own, *list, 0)) return static_cast<int32_t>(own->Handle());
    }
    if (!record_->AddedLists) record_->AddedLists = new TList;
    for (int i = 0; i < record_->AddedLists->Count(); ++i) {
        const auto* adopted = static_cast<const TAutoList*>((*record_->AddedLists)[i]);
        if (SameAutoLists(*adopted, *list, 0)) return static_cast<int32_t>(adopted->Handle());
    }
    TAutoList* kept = list.release();
    record_->AddedLists->Add(kept);
    return static_cast<int32_t>(kept->Handle());
}

bool TStyleListEdit::Import(TImportStylesInfo& info, int32_t& first) {
    first = -1;
    if (!Styles().ImportStyles(info, info.Replace != 0)) return false;
    // Added styles get the source -1 here, which relies on the import placing them after the
    // existing ones; replaced styles keep their place and so their source.
    sources_.resize(static_cast<size_t>(Styles().Count()), -1);
    // The replaced indexes are working places, and AddChanged turns them into sources. A replaced
    // style that was itself made in this edit is therefore not recorded.
    for (int i = 0; i < info.Replaced.Count(); ++i) AddChanged(info.Replaced.IntAt(i));
    if (info.Added.Count() > 0)
        first = info.Added.IntAt(0);
    else if (info.Replaced.Count() > 0)
        first = info.Replaced.IntAt(0);
    // A definition of the source document is copied once, however many imported styles share it.
    AdoptForeignStyleLists(*record_, doc_);
    return first >= 0;
}

// The work runs in four steps: ask, collect the doomed places, write the record and the moved
// indexes, then delete. Everything before the last step reads places as they were, so no deletion
// may move ahead of it.
bool TStyleListEdit::DeleteStyle(int32_t& current, bool silent) {
    TStyleList& styles = Styles();
    const TStyle* style = styles.StyleAt(current);
    if (!style) return false;
    const std::string name = style->DisplayName;
    if (style->BuiltInId == bsNormal) {
        if (!silent) MsgBoxInfo(Format("Style \"%s\" is the default style and cannot be deleted.", {name}));
        return false;
    }
    const std::vector<int32_t> derived = Derived(styles, current);
    bool withDerived = false;
    if (!silent && !derived.empty()) {
        std::string names;
        for (int32_t d : derived) names += (names.empty() ? "" : ", ") + styles.DisplayNameOf(d);
        const int answer = MsgBox(Format("The following styles are based on the \"%s\" style:\r\r\r%s\r\r\rClick "
                                         "\"Yes\" to delete \"%s\" with all its derivatives.\r\rClick \"No\" to "
                                         "delete \"%s\" alone.",
                                         {name, names, name, name}),
                                  mkConfirmation, mbYes | mbNo | mbCancel);
        // Cancel, or any answer other than Yes and No, leaves everything as it was.
        if (answer != mrYes && answer != mrNo) return false;
        withDerived = answer == mrYes;
    } else if (!silent) {
        if (MsgBox(Format("Are you sure that you want to delete style \"%s\"?", {name}), mkConfirmation,
                   mbYes | mbNo) != mrYes)
            return false;
    } else {
        withDerived = !derived.empty();
    }

    std::vector<int32_t> doomed{current};
    if (withDerived) doomed.insert(doomed.end(), derived.begin(), derived.end());
    // The binary searches in shifted and the backward deletion below both need ascending order.
    std::sort(doomed.begin(), doomed.end());
    // A style without a valid base falls back to place 0, so current still has somewhere to go.
    const int32_t base = style->Base >= 0 && style->Base < styles.Count() ? style->Base : 0;
    // Places after deleted styles move down by the number of deleted styles before them.
    auto shifted = [&](int32_t index) {
        // With places 2 and 5 doomed, 3 becomes 2, 7 becomes 5, and 5 itself gives -1.
        if (std::binary_search(doomed.begin(), doomed.end(), index)) return -1;
        return index - static_cast<int32_t>(std::lower_bound(doomed.begin(), doomed.end(), index) - doomed.begin());
    };
    for (int32_t d : doomed) {
        const int32_t source = SourceOf(d);
        if (source < 0) continue;
        if (!ListHas(record_->DeletedStyles, source)) record_->DeletedStyles.AddInt(source);
        // A style changed earlier and now deleted must stand only among the deleted ones.
        ListRemove(record_->ChangedStyles, source);
    }
    // Children that stay get a new base, so they count as changed although nobody edited them.
    if (!withDerived)
        for (int32_t d : derived) AddChanged(d);
    if (record_->StyleToApply >= 0) record_->StyleToApply = shifted(record_->StyleToApply);
    current = std::max(shifted(base), 0);
    // Highest place first, so that each removal leaves the remaining doomed places valid.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) RemoveStyle(*it);
    return true;
}

// Each name is folded once into the locale's case-blind sort key, equal exactly where the locale compares the
// names equal, so the check is linear in the styles rather than a compare of every pair. What it reports is the
// pair a walk of every style against every other finds first: the lowest style with a partner, then that
// partner's lowest place, a shared name before a shared key on the same pair.
TStyleListCheck TStyleListEdit::Check() const {
    const TStyleList& styles = *record_->NewStyles;
    const int32_t n = styles.Count();
    std::unordered_map<std::string, std::pair<int32_t, int32_t>> byName;
    std::unordered_map<int32_t, std::pair<int32_t, int32_t>> byKey;
    // Keeps only the two lowest places of a name or key: one shared by 1, 4 and 6 is noted as (1,
    // 4).
    auto note = [](std::pair<int32_t, int32_t>& seen, int32_t i) {
        if (seen.first < 0)
            seen.first = i;
        else if (seen.second < 0)
            seen.second = i;
    };
    for (int32_t i = 0; i < n; ++i) {
        const TStyle& style = *styles.GetStyle(i);
        note(byName.try_emplace(TextSortKeyLoc(style.DisplayName), -1, -1).first->second, i);
        if (style.HotKey != 0) note(byKey.try_emplace(style.HotKey, -1, -1).first->second, i);
    }
    TStyleListCheck check;
    // The maps are walked in no set order, so each pair is compared with the best so far. A key
    // shared by (0, 1) wins over a name shared by (0, 2), as its partner comes earlier.
    auto consider = [&check](const std::pair<int32_t, int32_t>& pair, TStyleListConflict kind) {
        if (pair.second < 0) return;
        const bool earlier = check.conflict == slcNone || pair.first < check.first ||
                             (pair.first == check.first && pair.second < check.second) ||
                             (pair.first == check.first && pair.second == check.second && kind == slcSameName);
        if (!earlier) return;
        check.conflict = kind;
        check.first = pair.first;
        check.second = pair.second;
    };
    for (const auto& [key, pair] : byName) consider(pair, slcSameName);
    for (const auto& [key, pair] : byKey) consider(pair, slcSameHotKey);
    if (check.conflict == slcSameName) {
        check.message = Format(
            "The style list contains several styles with the same \"%s\" name. Duplicate names aren't "
            "allowed. Please rename style(s).",
            {styles.GetStyle(check.first)->DisplayName});
    } else if (check.conflict == slcSameHotKey) {
        const int32_t key = styles.GetStyle(check.first)->HotKey;
        const auto keyText = Answers<TStyleServices>().hotKeyText;
        check.message = Format("Styles \"%s\" and \"%s\" have same hot key (%s).",
                               {styles.GetStyle(check.first)->DisplayName, styles.GetStyle(check.second)->DisplayName,
                                keyText ? keyText(key) : std::to_string(key)});
    }
    return check;
}

std::unique_ptr<TFormatStyleListInfo> TStyleListEdit::Finish(int32_t applyIndex) {
    record_->StyleToApply = applyIndex;
    // All three tests are needed: added styles show only in the count, while deleting one document
    // style and adding another leaves the count equal. Adding a style and removing it again passes
    // all three, and the working list is dropped.
    if (record_->DeletedStyles.Count() == 0 && record_->ChangedStyles.Count() == 0 &&
        Styles().Count() == originalCount_) {
        delete record_->NewStyles;
        record_->NewStyles = nullptr;
    }
    // record_ is null from here on, so Styles, Record and a second Finish must not be called.
    return std::move(record_);
}

bool CommitStyleListEdit(TStyleListEdit& edit) {
    std::unique_ptr<TFormatStyleListInfo> record = edit.Finish(-1);
    if (!record || (!record->NewStyles && record->StyleToApply < 0)) return false;
    TDoc& doc = edit.Doc();
    // The flag has to stay set while RunOperation works, so the scope object is created before it
    // and lives to the end of the function.
    TStateFlagScope still(doc, sfNoCaretScroll, true);
    RunOperation(doc, TChangeStyleListArgs{.info = record.release()});
    return true;
}
