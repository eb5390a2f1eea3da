// Document projects in the shell: the current project, opening one (every open document closes, the listed ones
// open), writing it back, and the File > Document Project commands with the document bar's "Save As Document
// Project...".
#pragma once
#include <string>
#include <vector>

#include "tools/DocProject.h"

class TDoc;

// Nil while no project is open.
TDocProject* CurrentDocProject();
// The dispatcher's road for a ".vdpr" path; true when the project opened.
bool OpenDocProject(const std::string& path);
// The open documents as a project lists them: new documents, the Derodi Zori and restored copies whose file is
// gone are left out; the active one is marked.
std::vector<TProjectEntry> ProjectEntriesOf(const std::vector<TDoc*>& docs);
// Writes the current project with the open documents; false only when the user cancels. True without a project.
bool SaveCurrentDocProject();
// Frees the current project (the caption follows); the documents stay.
void ForgetDocProject();

// The project file dialogs: save (true) proposes path and returns the choice; false on Cancel. Tests replace it.
using TProjectPathChooser = bool (*)(bool save, std::string& path);
TProjectPathChooser SetProjectPathChooser(TProjectPathChooser chooser);

void InstallDocProjectSeams();
void RemoveDocProjectSeams();
