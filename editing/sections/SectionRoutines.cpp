// The dispatcher's routines of the section, header/footer and note codes: each reads its arguments and calls
// the command.
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "foundation/List.h"
#include "editing/notes/NoteCommands.h"
#include "editing/sections/FieldPropsCommand.h"
#include "editing/sections/HeaderFooterCommands.h"
#include "editing/sections/SectionCommands.h"
#include "editing/sections/SectionFormatOperation.h"

namespace {

// Without both a range and a request nothing happens. The result is 0 either way, so a caller
// can't tell a skipped call from a completed one.
intptr_t FormatSectionsRoutine(TDoc& doc, const TFormatSectionsArgs& args) {
    if (args.range && args.format) FormatSections(doc, *args.range, *args.format);
    return 0;
}

// The paragraph and the kind come as pointers, so paragraph 0 and kind 0 are valid values and only
// a null pointer skips the change. The command's bool is dropped.
intptr_t ChangeSectionBreakRoutine(TDoc& doc, const TChangeSectionBreakArgs& args) {
    if (args.par && args.kind) ChangeSectionBreak(doc, *args.par, *args.kind);
    return 0;
}

intptr_t SameAsPreviousRoutine(TDoc& doc, const TOperationArgs&) {
    ToggleSameAsPrevious(doc);
    return 0;
}

intptr_t AssignSectionFormatRoutine(TDoc& doc, const TAssignSectionFormatArgs& args) {
    AssignSectionFormat(doc, args.target, args.source);
    return 0;
}

intptr_t FieldPropertiesRoutine(TDoc& doc, const TFieldPropertiesArgs& args) {
    if (!args.fields || !args.type) return 0;
    // The texts are optional: without them the command gets an empty vector. Both branches yield a
    // temporary, a copy when texts are given, which lives only until the call returns.
    SetFieldProps(doc, *args.fields, *args.type, args.instructions ? *args.instructions : std::vector<std::wstring>{});
    return 0;
}

}  // namespace

void InstallSectionCommands() {
    RegisterEditRoutine<TFieldPropertiesArgs, FieldPropertiesRoutine>();
    RegisterEditRoutine<TFormatSectionsArgs, FormatSectionsRoutine>();
    RegisterEditRoutine<TChangeSectionBreakArgs, ChangeSectionBreakRoutine>();
    // This routine takes the plain argument base, so its code is passed explicitly instead of
    // coming with an argument type.
    RegisterEditRoutine(eoSameAsPrevious, SameAsPreviousRoutine);
    RegisterEditRoutine<TAssignSectionFormatArgs, AssignSectionFormatRoutine>();
    InstallNoteCommands();
    // Not a dispatcher routine: it installs the steps TDoc::ApplySectionFormat calls.
    InstallSectionEditSteps();
}
