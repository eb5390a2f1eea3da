// Fast navigation: a slot holds the hidden bookmarks made for it; jumping selects them again. A slot is only as
// good as its marks: one that was deleted, or whose document closed, empties the slot before any jump reads it.
#include "commands/DocSetServices.h"

#include "commands/CommandServices.h"
#include "document/services/DocServices.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "editing/text/TextCommands.h"
#include "foundation/settings/Options.h"

namespace {

constexpr uint32_t kFastNavigationOff = 0x100000;  // edit flag: fast navigation is not used
constexpr uint8_t kFastNavMarkKind = 10;           // TField::Flags of a fast-navigation mark

TDoc* ActiveDoc() {
    return ShellActiveDoc();
}

bool IsOpen(TDoc* doc) {
    if (!doc) return false;
    return Answers<TDocSetServices>().isOpen ? Answers<TDocSetServices>().isOpen(doc) : doc == ActiveDoc();
}
}  // namespace

TFastNavSlots& FastNavSlots() {
    static TFastNavSlots slots;
    return slots;
}

void TFastNavSlots::clear(TSlot& slot) {
    slot.doc = nullptr;
    slot.marks.Clear();
}

TList* TFastNavSlots::SlotFor(TDoc& doc, int32_t slot) {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    clear(slots_[slot]);
    slots_[slot].doc = &doc;
    return &slots_[slot].marks;
}

void TFastNavSlots::Prune() {
    const bool off = (Options().optionFlags & kFastNavigationOff) != 0;
    for (TSlot& slot : slots_) {
        if (!slot.doc) continue;
        bool keep = !off && IsOpen(slot.doc);
        for (int i = 0; keep && i < slot.marks.Count(); ++i) {
            auto* mark = static_cast<TField*>(slot.marks[i]);
            keep = slot.doc->Fields.Contains(mark) && mark->Flags == kFastNavMarkKind;
        }
        if (!keep) clear(slot);
    }
}

bool TFastNavSlots::GoTo(int32_t index) {
    if (index < 0 || index >= kSlotCount) return false;
    Prune();
    TSlot& slot = slots_[index];
    if (!slot.doc || slot.marks.Count() == 0) return false;
    if (!returnDoc_) {
        if (TDoc* active = ActiveDoc()) {
            returnDoc_ = active;
            returnCaret_ = active->CaretPos;
        }
    }
    TDoc& doc = *slot.doc;
    if (Answers<TDocSetServices>().activateDoc) Answers<TDocSetServices>().activateDoc(&doc);
    bool caretPlaced = false;
    TDocPosRec caret{};
    for (int i = 0; i < slot.marks.Count(); ++i) {
        TDocRangeRec range;
        if (!doc.GetFieldRange(static_cast<TField*>(slot.marks[i]), range)) continue;
        // the first mark's range ends at the caret; the others join it as a multiple selection
        doc.Select(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex, range.EndPos.CharIndex,
                   i == 0 ? slReplace : slAddRange);
        if (!caretPlaced) caret = range.EndPos;
        caretPlaced = true;
    }
    // Selecting moves no caret: a mark of an empty range would otherwise leave it where it was.
    if (caretPlaced) doc.MoveCaretTo(caret.ParIndex, caret.CharIndex, 0, 0);
    doc.ScrollCaretIntoView(0);
    if (Answers<TCommandServices>().requestUIUpdate) Answers<TCommandServices>().requestUIUpdate();
    return true;
}

void TFastNavSlots::DocumentClosed(TDoc* doc) {
    for (TSlot& slot : slots_)
        if (slot.doc == doc) clear(slot);
    if (returnDoc_ == doc) returnDoc_ = nullptr;
}

void TFastNavSlots::Clear(int32_t slot) {
    if (slot >= 0 && slot < kSlotCount) clear(slots_[slot]);
}

bool TFastNavSlots::FirstMarkRange(int32_t slot, TDocRangeRec& range) const {
    if (slot < 0 || slot >= kSlotCount || !slots_[slot].doc || slots_[slot].marks.Count() == 0) return false;
    return slots_[slot].doc->GetFieldRange(static_cast<TField*>(slots_[slot].marks[0]), range);
}

TDoc* TFastNavSlots::SlotDoc(int32_t slot) const { return slot >= 0 && slot < kSlotCount ? slots_[slot].doc : nullptr; }

int TFastNavSlots::MarkCount(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[slot].marks.Count() : 0;
}

TSideBySideRects SideBySideLayout(int32_t areaWidth, int32_t areaHeight, bool stacked) {
    const int32_t w = areaWidth > 4 ? areaWidth - 4 : 0, h = areaHeight > 4 ? areaHeight - 4 : 0;
    if (stacked) return {TRect{0, 0, w, h / 2}, TRect{0, h / 2, w, h}};
    return {TRect{0, 0, w / 2, h}, TRect{w / 2, 0, w, h}};
}

void InstallDocSetServices() {
    TTextCommandServices text = Answers<TTextCommandServices>();
    text.fastNavSlot = [](TDoc& doc, int32_t slot) { return FastNavSlots().SlotFor(doc, slot); };
    Install<TTextCommandServices>(text);
}
