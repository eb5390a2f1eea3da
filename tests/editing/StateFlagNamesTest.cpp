// Several headers name the same document state flag for their own code: the names of one flag must hold one id,
// or a paste would set a flag the reader of its source never reads.
#include <gtest/gtest.h>

#include "document/Doc.h"
#include "document/fields/FieldIndex.h"
#include "editing/DispatchFlags.h"
#include "editing/fields/FieldUpdateInternal.h"
#include "editing/paste/PasteInternal.h"
#include "editing/undo/UndoFlags.h"

TEST(StateFlagNamesTest, NamesOfOneFlagAgree) {
    struct Case {
        int model, other;
        const char* names;
    };
    const Case cases[] = {
        // what a paste tells the readers of its source document
        {sfReadOutsideMain, paste_internal::sfSrcOutsideMain, "sfReadOutsideMain sfSrcOutsideMain"},
        {sfReadInHeaderFooter, paste_internal::sfSrcInHeaderFooter, "sfReadInHeaderFooter sfSrcInHeaderFooter"},
        {sfReadInNote, paste_internal::sfSrcInNote, "sfReadInNote sfSrcInNote"},
        {sfReadInTable, paste_internal::sfSrcInTable, "sfReadInTable sfSrcInTable"},
        {sfReadNoTables, paste_internal::sfSrcNoTables, "sfReadNoTables sfSrcNoTables"},
        {sfFillingCells, paste_internal::sfSrcFillCells, "sfFillingCells sfSrcFillCells"},
        {sfCellEndCompletes, paste_internal::sfSrcReopened, "sfCellEndCompletes sfSrcReopened"},
        // what the model, the undo records and the dispatcher share
        {sfFieldMarksDirty, ufFieldsDirty, "sfFieldMarksDirty ufFieldsDirty"},
        {sfParLayoutChanged, ufParLayoutChanged, "sfParLayoutChanged ufParLayoutChanged"},
        {sfUndoListChanged, ufUndoListChanged, "sfUndoListChanged ufUndoListChanged"},
        {sfUndoListChanged, dsfUndoListChanged, "sfUndoListChanged dsfUndoListChanged"},
        {sfDirtyMarkingOff, ufDirtyMarkingOff, "sfDirtyMarkingOff ufDirtyMarkingOff"},
        {sfPaginating, dsfPaginating, "sfPaginating dsfPaginating"},
        {sfFieldsAwaitLayout, field_update::sfFieldsNeedPass, "sfFieldsAwaitLayout sfFieldsNeedPass"},
        {sfCharFormatPinned, ufCharFormatPinned, "sfCharFormatPinned ufCharFormatPinned"},
        {sfNoCaretScroll, dsfNoCaretScroll, "sfNoCaretScroll dsfNoCaretScroll"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.model, c.other) << c.names;
}
