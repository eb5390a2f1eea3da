// Choosing a document template: the program's open dialog in the templates folder, which answers a path relative
// to that folder and refuses files outside it.
#pragma once
#include <string>

// name: the template to start at (relative to the templates folder), then the one chosen. False on Cancel or
// when the templates folder cannot be made.
bool ChooseTemplateFile(std::string& name, const std::string& title);

// File > New From Template, Tools > Document Templates and the default templates' "Change Template..." ask here.
void InstallTemplateChooser();
void RemoveTemplateChooser();
