// The template dialog reads its sources and documents from the dispatcher; the main window refreshes after
// each preview so the style box and the rulers show the document as it now is.
#include "app/ApplyTemplateSeams.h"

#include "app/DocDispatcher.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/options/ApplyTemplateForm.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"

namespace {

std::vector<std::string> Sources() {
    TDocDispatcher* dispatcher = DocDispatcher();
    return dispatcher ? dispatcher->ListTemplateSources() : std::vector<std::string>();
}

TDoc* TemplateDoc(const std::string& name) {
    TDocDispatcher* dispatcher = DocDispatcher();
    return dispatcher ? dispatcher->GetTemplateDoc(name) : nullptr;
}

void ReleaseTemplateDoc(TDoc* doc) {
    if (TDocDispatcher* dispatcher = DocDispatcher()) dispatcher->ReleaseTemplateDoc(doc);
}

void RunApplyTemplate(int32_t) {
    ShowApplyTemplateDialog();
}

}  // namespace

void InstallApplyTemplateSeams() {
    Install<TApplyTemplateServices>({.sources = Sources,
                                     .templateDoc = TemplateDoc,
                                     .releaseTemplateDoc = ReleaseTemplateDoc,
                                     .requestUIUpdate = RequestDispatcherUIUpdate});
    SetCommandHook(kCmdApplyDocumentTemplate, RunApplyTemplate);
}

void RemoveApplyTemplateSeams() {
    if (CommandHook(kCmdApplyDocumentTemplate) == RunApplyTemplate) SetCommandHook(kCmdApplyDocumentTemplate, nullptr);
    Install<TApplyTemplateServices>({});
}
