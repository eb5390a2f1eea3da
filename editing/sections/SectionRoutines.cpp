// The dispatcher's routines of the section, header/footer and note codes: each reads its arguments and calls
// the command.
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/PageParams.h"
#include "document/Section.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "foundation/List.h"
#include "editing/notes/NoteCommands.h"
#include "editing/sections/FieldPropsCommand.h"
#include "editing/sections/HeaderFooterCommands.h"
#include "editing/sections/SectionCommands.h"

namespace {

intptr_t FormatSectionsRoutine(TDoc& doc, const TOperationArgs& args) {
    const auto* range = args.Ref<const TDocRangeRec>(0);
    const auto* format = args.Ref<const TSectionFormatRec>(1);
    if (range && format) FormatSections(doc, *range, *format);
    return 0;
}

intptr_t ChangeSectionBreakRoutine(TDoc& doc, const TOperationArgs& args) {
    if (args.At(0) && args.At(1)) ChangeSectionBreak(doc, args.Int(0), args.Byte(1));
    return 0;
}

intptr_t SameAsPreviousRoutine(TDoc& doc, const TOperationArgs&) {
    ToggleSameAsPrevious(doc);
    return 0;
}

intptr_t AssignSectionFormatRoutine(TDoc& doc, const TOperationArgs& args) {
    AssignSectionFormat(doc, args.Ref<TSection>(0), args.Ref<TSection>(1));
    return 0;
}

intptr_t FieldPropertiesRoutine(TDoc& doc, const TOperationArgs& args) {
    const auto* fields = args.Ref<const TList>(0);
    const auto* texts = args.Ref<const std::vector<std::wstring>>(2);
    if (fields && args.At(1)) SetFieldProps(doc, *fields, args.Byte(1), texts ? *texts : std::vector<std::wstring>{});
    return 0;
}

}  // namespace

void InstallSectionCommands() {
    RegisterEditRoutine(eoFieldProperties, FieldPropertiesRoutine);
    RegisterEditRoutine(eoFormatSections, FormatSectionsRoutine);
    RegisterEditRoutine(eoChangeSectionBreak, ChangeSectionBreakRoutine);
    RegisterEditRoutine(eoSameAsPrevious, SameAsPreviousRoutine);
    RegisterEditRoutine(eoAssignSectionFormat, AssignSectionFormatRoutine);
    InstallNoteCommands();
}
