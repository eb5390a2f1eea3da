// The "Default..." buttons of the font, paragraph and page-settings dialogs: the dialog's record becomes part of
// the default template, so that every new document starts with it.
#pragma once
#include <functional>
#include <string>

#include "foundation/Seam.h"

class TDoc;

// What the buttons ask of the shell. Until installed the buttons are disabled.
struct TDefaultTemplateServices {
    // Asks the question followed by the note naming the template; on Yes runs change on the default template's
    // document and saves it. False when the user said No or the template could not be saved.
    bool (*change)(const std::string& question, const std::function<void(TDoc&)>& change) = nullptr;
};

bool CanChangeDefaultTemplate();
bool ChangeDefaultTemplate(const std::string& question, const std::function<void(TDoc&)>& change);
