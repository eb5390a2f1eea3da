// The import dialog's candidates are the dispatcher's template sources. An open document is found by its exact
// name first: a document never saved has a bare name, which the templates lookup would take for a template.
#include "app/StyleImportSeams.h"

#include "app/DocDispatcher.h"
#include "dialogs/styles/ImportStylesForm.h"
#include "document/Doc.h"
#include "foundation/Seam.h"

namespace styleimportseams {

std::vector<std::string> ListSources() {
    TDocDispatcher* dispatcher = DocDispatcher();
    return dispatcher ? dispatcher->ListTemplateSources() : std::vector<std::string>{};
}

std::string TemplatesFolder() {
    TDocDispatcher* dispatcher = DocDispatcher();
    return dispatcher ? dispatcher->GetTemplatesFolder() : std::string();
}

TDoc* SourceDoc(const std::string& name) {
    TDocDispatcher* dispatcher = DocDispatcher();
    if (!dispatcher) return nullptr;
    for (int32_t i = 0; i < dispatcher->DocCount(); ++i)
        if (dispatcher->Doc(i)->FileName == name) return dispatcher->Doc(i);
    return dispatcher->GetTemplateDoc(name);
}

void ReleaseDoc(TDoc* doc) {
    if (TDocDispatcher* dispatcher = DocDispatcher()) dispatcher->ReleaseTemplateDoc(doc);
}

}  // namespace styleimportseams

void InstallStyleImportSeams() {
    Install<TImportStylesServices>({.listSources = styleimportseams::ListSources,
                                    .templatesFolder = styleimportseams::TemplatesFolder,
                                    .sourceDoc = styleimportseams::SourceDoc,
                                    .releaseDoc = styleimportseams::ReleaseDoc});
}

void RemoveStyleImportSeams() {
    if (Answers<TImportStylesServices>().sourceDoc == styleimportseams::SourceDoc) Install<TImportStylesServices>({});
}
