// Each command acts on the document the user works in and its own highlighted style, whether or not the pane is
// showing; what a command changed in the style list is one undo step, and the states are asked anew afterwards.
#include "app/StylePanelSeams.h"

#include "app/DocDispatcher.h"
#include "commands/CommandServices.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "dialogs/panes/StylePanelActions.h"
#include "document/Doc.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"

namespace stylepanelseams {

// Installing and removing both walk this list, so the two stay in step. An id added here needs a
// case in RunStylePanelCommand as well: without one it would be hooked, reach the default and do
// nothing.
constexpr int32_t kStylePanelCommands[] = {kCmdNewStyle,
                                           kCmdModifyStyle,
                                           kCmdUpdateHighlightedStyleToMatchDocumentSelection,
                                           kCmdDeleteStyle,
                                           kCmdApplyStyleToDocumentSelection,
                                           kCmdSelectParagraphsAssociatedWithHighlightedStyle,
                                           kCmdImportStyles};

// One handler serves the whole list and branches on the id; creating, modifying and importing
// share ChangeStyles, which is passed the id to tell them apart. An unknown id returns from inside
// the switch, so no refresh is requested for it.
void RunStylePanelCommand(int32_t id) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    switch (id) {
        case kCmdNewStyle:
        case kCmdModifyStyle:
        case kCmdImportStyles: ChangeStyles(*doc, id); break;
        case kCmdDeleteStyle: DeleteSelectedStyle(*doc); break;
        case kCmdApplyStyleToDocumentSelection: ApplyHighlightedStyle(*doc); break;
        case kCmdUpdateHighlightedStyleToMatchDocumentSelection: UpdateHighlightedStyle(*doc); break;
        case kCmdSelectParagraphsAssociatedWithHighlightedStyle: SelectAllWithStyle(*doc, false); break;
        default: return;
    }
    // The service may be unset, so it is tested before the call.
    if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
}

}  // namespace stylepanelseams

void FillStylePanelContext(TCommandContext& c) {
    TDoc* doc = ActiveDoc();
    const int32_t index = doc ? HighlightedStyleIndex(*doc) : -1;
    // Index -1 stands for both no document and nothing highlighted. An index of 0 or more implies
    // a document, so doc is not null where it is dereferenced, and a null style turns the fields
    // below to false or empty.
    const TStyle* style = index >= 0 ? doc->GetStyles().StyleAt(index) : nullptr;
    c.styleHighlighted = style != nullptr;
    c.highlightedStyleName = style ? style->DisplayName : std::string();
    c.styleIsDefault = style && style->BuiltInId == bsNormal;
    // The select command passes false to this function; here it gets true, and only whether the
    // result is above 0 counts.
    c.styleHasReachablePars = style && SelectAllWithStyle(*doc, true) > 0;
}

void InstallStylePanelSeams() {
    for (int32_t id : stylepanelseams::kStylePanelCommands) SetCommandHook(id, stylepanelseams::RunStylePanelCommand);
}

void RemoveStylePanelSeams() {
    // A hook that something else has set since then stays in place.
    for (int32_t id : stylepanelseams::kStylePanelCommands)
        if (CommandHook(id) == stylepanelseams::RunStylePanelCommand) SetCommandHook(id, nullptr);
}
