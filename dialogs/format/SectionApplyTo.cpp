// The apply-to choices: the whole document, the caret's section and the sections of the selection as they are
// (page settings to whole page runs, as a page cannot change size in the middle of a run); the point forward
// and the selected text split sections off first, all in the same undo step.
#include "dialogs/format/SectionApplyTo.h"

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/sections/PageParams.h"
#include "document/sections/SectionApply.h"
#include "editing/EditOperationArgs.h"
#include "editing/sections/SectionFormatOperation.h"
#include "foundation/List.h"
#include "foundation/strings/StringList.h"
#include "framework/controls/ComboBox.h"

namespace {

void* ObjectOf(int choice) {
    return TList::FromInt(choice);
}

}  // namespace

void FillApplyToList(TDoc& doc, uint8_t kind, TComboBox& list, uint8_t proposed) {
    TStringList choices;
    uint8_t offered = proposed;
    doc.ListApplyToChoices(kind, choices, offered);
    list.Items().Clear();
    // In the document's order; the choices are looked up by their codes.
    for (int i = 0; i < choices.GetCount(); ++i)
        for (int choice = 0; choice < kApplyToCount; ++choice)
            if (choices.IndexOfObject(ObjectOf(choice)) == i) list.Items().AddObject(choices[i], ObjectOf(choice));
    const int at = list.Items().IndexOfObject(ObjectOf(offered));
    list.SetItemIndex(at >= 0 ? at : 0);
}

uint8_t ChosenApplyTo(TComboBox& list) {
    if (list.GetItemIndex() < 0) return atWholeDocument;
    return static_cast<uint8_t>(reinterpret_cast<intptr_t>(list.GetSelectedObject()));
}

void ApplySectionRecord(TDoc& doc, uint8_t choice, uint8_t kind, const void* record) {
    if (choice == atThisPointForward || choice == atSelectedText) {
        ApplySectionFormatOperation(doc, choice, nullptr, kind, record);
        return;
    }
    TDocRangeRec range{};
    if (choice == atWholeDocument) {
        doc.GetMainTextRange(range);
    } else {
        TDocRangeRec wanted{};
        if (choice == atSelectedSections && doc.HasSelection()) {
            wanted.StartPos = doc.Selection->GetRange(0)->StartPos;
            wanted.EndPos = doc.Selection->ActiveRange()->EndPos;
        } else {
            wanted.StartPos = wanted.EndPos = doc.CaretPos;
        }
        if (kind == sfkPageParams)
            doc.ExtendToPageSections(wanted, range);
        else
            range = wanted;
    }
    if (kind == sfkPageParams)
        RunOperation(doc, TPageParamsArgs{.params = static_cast<const TPageParamsRec*>(record), .range = &range});
    else
        RunOperation(doc,
                     TFormatSectionsArgs{.range = &range, .format = static_cast<const TSectionFormatRec*>(record)});
}
