// Page checkpoints: the flow's way of trying a placement and taking it back.
//
// A checkpoint is one buffer: for every box of the page's tree (depth first, each box before its children, the
// children last to first) an entry with the box, its line count, its bottom and its FlowY; then a tail with the
// page's two next-note numbers, copies of its pending-note lists and a list of its shapes. Restoring cuts every
// saved box back to its saved lines and size and releases every box that is not in the checkpoint (the boxes
// made since). Buffers are recycled through a process-wide pool, so a try costs no allocation once warm.
#include <cstring>

#include "document/DocPos.h"
#include "document/paragraphs/Line.h"
#include "foundation/runtime/Memory.h"
#include "layout/boxes/Box.h"
#include "layout/boxes/BoxInternal.h"

namespace {

struct TCheckpointEntry {
    TBox* box;
    int32_t lineCount;
    int32_t bottom;
    int32_t flowY;
};

struct TCheckpointTail {
    int32_t nextFootnote;
    int32_t nextEndnote;
    TCompoundFragment* footnotes;  // owned copies, or nil
    TCompoundFragment* endnotes;
    TList* shapes;                 // from the list pool
};

TList* gCheckpointPool = nullptr;
uint32_t gRestoreStamp = 0;

TMemory* TakeBuffer() {
    if (gCheckpointPool && gCheckpointPool->Count() > 0) {
        auto* buffer = static_cast<TMemory*>(gCheckpointPool->Last());
        gCheckpointPool->DeleteLast();
        buffer->SetSize(0);
        return buffer;
    }
    return new TMemory;
}

void GiveBackBuffer(TMemory* buffer) {
    if (!gCheckpointPool) gCheckpointPool = new TList;
    gCheckpointPool->Add(buffer);
}

int EntryCount(const TMemory& buffer) {
    return static_cast<int>((buffer.Length() - static_cast<int32_t>(sizeof(TCheckpointTail))) /
                            static_cast<int32_t>(sizeof(TCheckpointEntry)));
}

const TCheckpointEntry* Entries(const TMemory& buffer) {
    return reinterpret_cast<const TCheckpointEntry*>(buffer.Data());
}

TCheckpointTail& Tail(const TMemory& buffer) {
    return *reinterpret_cast<TCheckpointTail*>(buffer.Data() + buffer.Length() - sizeof(TCheckpointTail));
}

void SaveTree(TMemory& buffer, TBox* box) {
    const TCheckpointEntry entry{box, box->LineCount(), box->Bounds.bottom, box->FlowY};
    buffer.AppendBuffer(&entry, sizeof entry);
    for (int i = box->ChildCount() - 1; i >= 0; --i) SaveTree(buffer, box->Child(i));
}

// The saved data of the tail go; the buffer returns to the pool.
void FreeCheckpoint(TMemory* buffer) {
    TCheckpointTail& tail = Tail(*buffer);
    ReleaseFragment(tail.footnotes);
    ReleaseFragment(tail.endnotes);
    if (tail.shapes) ReleaseList(tail.shapes);
    tail = TCheckpointTail{};
    GiveBackBuffer(buffer);
}

TCompoundFragment* CopyOrNil(const TCompoundFragment* list) {
    return list ? CloneFragment(*list) : nullptr;
}

// Every box below `box` whose stamp is not the restore's goes back to the pool and leaves its parent.
void ReleaseUnsaved(TBox* box, uint32_t stamp) {
    int kept = 0;
    for (int i = 0; i < box->ChildCount(); ++i) {
        TBox* child = box->Child(i);
        if (child->Stamp != stamp) {
            ReleaseBox(child);
            continue;
        }
        ReleaseUnsaved(child, stamp);
        box->At(kept++) = child;
    }
    if (kept < box->ChildCount()) box->SetCount(kept);
}

// The page's own header and footer references follow their boxes.
void ForgetReleased(TPage& page, uint32_t stamp) {
    if (page.HeaderBox && page.HeaderBox->Stamp != stamp) page.HeaderBox = nullptr;
    if (page.FooterBox && page.FooterBox->Stamp != stamp) page.FooterBox = nullptr;
}

}  // namespace

TMemory* TPage::PushCheckpoint() {
    TMemory* buffer = TakeBuffer();
    SaveTree(*buffer, this);
    TCheckpointTail tail{NextFootnoteNumber, NextEndnoteNumber, CopyOrNil(PendingFootnotes),
                         CopyOrNil(PendingEndnotes), NewList()};
    tail.shapes->Assign(Shapes);
    buffer->AppendBuffer(&tail, sizeof tail);
    if (!Checkpoints) Checkpoints = new TList;
    Checkpoints->Add(buffer);
    return buffer;
}

void TPage::RestoreCheckpoint() {
    if (!Checkpoints || Checkpoints->Count() == 0) return;
    const TMemory& buffer = *static_cast<TMemory*>(Checkpoints->Last());
    const TCheckpointTail& tail = Tail(buffer);
    NextFootnoteNumber = tail.nextFootnote;
    NextEndnoteNumber = tail.nextEndnote;
    auto restoreList = [](TCompoundFragment*& list, const TCompoundFragment* saved) {
        if (!saved) {
            ReleaseFragment(list);
            list = nullptr;
        } else if (list) {
            list->Assign(*saved);
        } else {
            list = CloneFragment(*saved);
        }
    };
    restoreList(PendingFootnotes, tail.footnotes);
    restoreList(PendingEndnotes, tail.endnotes);
    if (!(Flags & bfKeepShapes)) Shapes.Assign(*tail.shapes);

    const uint32_t stamp = ++gRestoreStamp;
    const TCheckpointEntry* entries = Entries(buffer);
    const int n = EntryCount(buffer);
    for (int i = 0; i < n; ++i) {
        TBox* box = entries[i].box;
        box->CutLines(entries[i].lineCount);
        box->Bounds.bottom = entries[i].bottom;
        box->FlowY = entries[i].flowY;
        box->Stamp = stamp;
    }
    ReleaseUnsaved(this, stamp);
    ForgetReleased(*this, stamp);
}

void TPage::RestoreCheckpointKeepingShapes() {
    const uint32_t flags = Flags;
    Flags |= bfKeepShapes;
    RestoreCheckpoint();
    Flags = flags;
}

bool TPage::RestoreToCheckpoint(TMemory* checkpoint, bool keepShapes) {
    if (!Checkpoints || !checkpoint || Checkpoints->IndexOf(checkpoint) < 0) return false;
    while (Checkpoints->Last() != checkpoint) DropCheckpoint();
    if (keepShapes)
        RestoreCheckpointKeepingShapes();
    else
        RestoreCheckpoint();
    DropCheckpoint();
    return true;
}

void TPage::DropCheckpoint() {
    if (!Checkpoints || Checkpoints->Count() == 0) return;
    auto* buffer = static_cast<TMemory*>(Checkpoints->Last());
    Checkpoints->DeleteLast();
    FreeCheckpoint(buffer);
}

void TPage::DeleteCheckpoint(TMemory* checkpoint) {
    if (!Checkpoints || !checkpoint) return;
    const int i = Checkpoints->IndexOf(checkpoint);
    if (i < 0) return;
    Checkpoints->Delete(i);
    FreeCheckpoint(checkpoint);
}

int TPage::CheckpointCount() const {
    return Checkpoints ? Checkpoints->Count() : 0;
}

int PooledCheckpointCount() {
    return gCheckpointPool ? gCheckpointPool->Count() : 0;
}

namespace box_internal {

void ClearPageState(TPage& page) {
    page.Shapes.Clear();
    if (page.Checkpoints) {
        while (page.Checkpoints->Count() > 0) page.DropCheckpoint();
    }
    delete page.ShapeRects;
    page.ShapeRects = nullptr;
    delete page.DeferredShapes;
    page.DeferredShapes = nullptr;
    ReleaseFragment(page.PendingFootnotes);
    ReleaseFragment(page.PendingEndnotes);
    page.PendingFootnotes = page.PendingEndnotes = nullptr;
}

void TrimCheckpointPool() {
    if (!gCheckpointPool) return;
    for (int i = 0; i < gCheckpointPool->Count(); ++i) delete static_cast<TMemory*>((*gCheckpointPool)[i]);
    gCheckpointPool->Clear();
}

}  // namespace box_internal
