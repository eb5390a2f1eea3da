// Paragraph sorting by the system locale's comparison of the paragraphs' class bytes; cell ends stay where
// they are, so a sort inside a table keeps its cells.
#include "editing/undo/SortRecord.h"

#include <windows.h>

#include <algorithm>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/UndoFlags.h"

using undo_internal::ResetParLayout;

namespace {

bool EndsWithCellEnd(const TPar& par) {
    return par.GetCharCount() > 0 && par.GetCharClass(par.GetCharCount() - 1) == kClassCellEnd;
}

int CompareClasses(const TPar& a, const TPar& b) {
    const int r = CompareStringA(LOCALE_SYSTEM_DEFAULT, 0, reinterpret_cast<const char*>(a.Classes.Data()),
                                 a.GetCharCount(), reinterpret_cast<const char*>(b.Classes.Data()), b.GetCharCount());
    if (r == CSTR_LESS_THAN) return -1;
    if (r == CSTR_GREATER_THAN) return 1;
    return a.GetCharCount() < b.GetCharCount() ? -1 : a.GetCharCount() > b.GetCharCount() ? 1 : 0;
}

}  // namespace

void TSortParsOperation::Exchange(int32_t a, int32_t b, bool record) {
    TPar* pa = Doc->GetPar(a);
    TPar* pb = Doc->GetPar(b);
    if (EndsWithCellEnd(*pa) || EndsWithCellEnd(*pb)) {
        // The last characters' items (each a 7-byte record: the paragraph's end) swap kind and value; marks or
        // format records may follow them in the stream.
        uint8_t* ra = pa->Content.Data() + ItemOffset(*pa, pa->GetCharCount() - 1);
        uint8_t* rb = pb->Content.Data() + ItemOffset(*pb, pb->GetCharCount() - 1);
        std::swap_ranges(ra + 1, ra + 6, rb + 1);
        std::swap(pa->Classes.Data()[pa->GetCharCount() - 1], pb->Classes.Data()[pb->GetCharCount() - 1]);
        ResetParLayout(*Doc, a);
        ResetParLayout(*Doc, b);
    }
    Doc->Pars.Exchange(a, b);
    pa->Index = b;
    pb->Index = a;
    if (record) {
        Pairs.AddInt(a);
        Pairs.AddInt(b);
    }
}

// The range's page is found before the exchanges, while the paragraphs still stand in the order their lines were
// placed in: afterwards the dirty marking stepped back over the keep-with-next paragraphs of the new order, whose
// lines could stand on later pages, and the pages before kept the old order.
void TSortParsOperation::Undo() {
    Doc->MarkParDirty(First);
    if (!Done) {
        for (int32_t i = First; i <= Last; ++i) Doc->GetPar(i)->NormalizeContent();
        QuickSortRange(
            First, Last,
            [&](int i, int j) {
                const int r = CompareClasses(*Doc->GetPar(i), *Doc->GetPar(j));
                return Descending ? -r : r;
            },
            [&](int i, int j) { Exchange(i, j, true); });
        Done = 1;
    } else {
        for (int k = 0; k + 1 < Pairs.Count(); k += 2) Exchange(Pairs.IntAt(k), Pairs.IntAt(k + 1), false);
    }
    if (Pairs.Count() == 0) return;
    // Replayed in the opposite order, the exchanges take the sort back.
    const int n = Pairs.Count() / 2;
    for (int k = 0; k < n / 2; ++k) {
        Pairs.Exchange(2 * k, 2 * (n - 1 - k));
        Pairs.Exchange(2 * k + 1, 2 * (n - 1 - k) + 1);
    }
    for (uint8_t flag : {ufRenumberLists, ufParLayoutChanged, ufCollapsedChanged, ufSectionIndexStale})
        Doc->SetStateFlag(flag, true);
    // As after a move: the same paragraphs in another order may follow a collapsed heading.
    Doc->CollapsedRangesDirty = 1;
    Doc->MarkFieldsDirty();
    Doc->NoteContentChange();
    Doc->ClearTableCache();
}
