// Importing styles: the documents and templates the import dialog offers, loaded through the dispatcher.
#pragma once

void InstallStyleImportSeams();
void RemoveStyleImportSeams();
