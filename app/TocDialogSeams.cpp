// The table-of-contents commands with their dialog. A new table starts from the remembered options, which OK
// stores; a table being modified starts from its own instruction and leaves the remembered options as they were,
// but for the template chosen.
#include "app/TocDialogSeams.h"

#include "app/DocDispatcher.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/insert/TOCForm.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "editing/EditOperationArgs.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CompareLocale.h"

namespace {

void RunTocCommand(int32_t id) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    // A reference, so the writes after OK go straight into the program's options.
    TTocDialogOptions& stored = Options().internal.toc;
    TGenerateTOC_Options options = TocOptionsFromSettings(stored);
    if (id == kCmdModifyTableOfContents) {
        doc->CollectSelectionFields(kAnyFieldType);
        const TList& tocs = doc->GetSelectionFields().tocs;
        // No table of contents in the selection: the command ends without showing the dialog. With
        // several, the first one collected supplies the options.
        if (tocs.Count() == 0) return;
        // Parsing replaces the whole options value, so the remembered template is carried across
        // it.
        const std::string chosenTemplate = options.Template;
        options = ParseTocOptions(static_cast<const TField*>(tocs[0])->Instruction);
        options.Template = chosenTemplate;
    }
    if (!ShowTOCDialog(options, doc, ProgramTocTemplates())) return;
    if (id == kCmdModifyTableOfContents)
        stored.templateName = options.Template;
    else
        TocOptionsToSettings(options, stored);
    // Whatever source the dialog left here is dropped before the operation reads the options.
    options.StyleSource = nullptr;
    // The operation gets the address of a local variable, so it must not keep the pointer after it
    // returns.
    RunOperation(*doc, TTableOfContentsArgs{.options = &options});
}

}  // namespace

// The three functions capture nothing and ask for the dispatcher on each call. Without one the
// list is empty, the document null and the release does nothing.
TTocTemplates ProgramTocTemplates() {
    TTocTemplates templates;
    templates.list = [] {
        std::vector<std::string> names;
        TDocDispatcher* dispatcher = DocDispatcher();
        if (!dispatcher) return names;
        const std::string folder = dispatcher->GetTemplatesFolder();
        // Paths under the folder are listed relative to it: with folder "C:\T\", "C:\T\Sub\a.rtf"
        // shows as "Sub\a.rtf", while "D:\b.rtf" stays whole. The length test keeps a path equal
        // to the folder from becoming an empty name.
        for (const std::string& path : dispatcher->ListTemplates())
            names.push_back(path.size() > folder.size() && SameTextLoc(path.substr(0, folder.size()), folder)
                                ? path.substr(folder.size())
                                : path);
        return names;
    };
    templates.document = [](const std::string& name) -> TDoc* {
        TDocDispatcher* dispatcher = DocDispatcher();
        return dispatcher ? dispatcher->GetTemplateDoc(name) : nullptr;
    };
    // The counterpart of document above: a template document obtained there is handed back to the
    // dispatcher here.
    templates.release = [](TDoc* doc) {
        if (TDocDispatcher* dispatcher = DocDispatcher()) dispatcher->ReleaseTemplateDoc(doc);
    };
    return templates;
}

void InstallTocDialogSeams() {
    SetCommandHook(kCmdTableOfContents, RunTocCommand);
    SetCommandHook(kCmdModifyTableOfContents, RunTocCommand);
}

void RemoveTocDialogSeams() {
    // Each command is checked separately, so one taken over by another handler keeps it.
    for (int32_t id : {kCmdTableOfContents, kCmdModifyTableOfContents})
        if (CommandHook(id) == RunTocCommand) SetCommandHook(id, nullptr);
}
