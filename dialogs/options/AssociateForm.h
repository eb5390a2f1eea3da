// "File Associations": the extensions the program is the default application of, read from what the shell
// integration recorded ("FileAssoc") and checked against the system's classes, and the candidates to add.
#pragma once
#include <string>
#include <vector>

#include "framework/dialogs/FormEx.h"

class TButton;
class TComboBox;
class TListBox;

class TAssociateForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TAssociateForm(TComponent* owner);

    void AfterFormLoad() override;
    void Fill();
    void AssocBtnClick();
    void UnAssocBtnClick();

    TComboBox* CmbBx = nullptr;
    TButton* AssocBtn = nullptr;
    TListBox* LstBx = nullptr;
    TButton* UnAssocBtn = nullptr;
    // Set when the user agreed to restart elevated: the caller closes the program for it.
    bool ElevationRequested = false;

private:
    // Without administrator rights the question to restart elevated; true when the work may go on here.
    bool MayChangeAssociations();
};

// The extensions of a "FileAssoc" value (separated by spaces, dots dropped) that the class check keeps, in
// their order; the check asks whether the system's class of "." + extension is one of the program's types.
std::vector<std::string> AssociatedExtensions(const std::string& fileAssoc,
                                              bool (*isOurs)(const std::string& extension));
// The class check against HKEY_CLASSES_ROOT: the default value of "." + extension names a "Velmoran." type.
bool IsVelmoranClass(const std::string& extension);
// The "FileAssoc" value under the current user's "Internal" settings key; empty when absent.
std::string ReadFileAssocValue();
// The candidate extensions not listed already (compared in lower case).
std::vector<std::string> CandidateExtensions(const std::vector<std::string>& associated);

// Runs the dialog; true when it closed to restart the program elevated.
bool ShowFileAssociationsDialog();
