// The template chooser as the start-up installs it for File > New From Template: the program's open dialog opens
// in the templates folder and answers a template's path relative to it (a subfolder's too); a file outside the
// folder is refused with the folder named and the dialog comes back in the folder, where Cancel chooses nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <fstream>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "commands/procedures/FileProcedures.h"
#include "dialogs/format/ModalDriver.h"
#include "foundation/Seam.h"
#include "foundation/files/FileNames.h"

namespace templatechooserwiringtest {

namespace {

using D = TModalDriver;

constexpr const char* kTitle = "Create Document From Template";

std::vector<std::string> gBoxes;
int Answer(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

std::string FolderShown(HWND frame) {
    wchar_t buffer[MAX_PATH] = {};
    SendMessageW(frame, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(buffer));
    return NarrowFileName(buffer);
}

// The name typed into the dialog's name box and OK pressed, as the user would.
D::TStep Choose(std::string typed, std::vector<std::string>* folders) {
    return [typed, folders](HWND frame) {
        folders->push_back(FolderShown(frame));
        const std::wstring wide = WideFileName(typed);
        SendMessageW(frame, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(wide.c_str()));
        SendMessageW(frame, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(wide.c_str()));
        PostMessageW(frame, WM_COMMAND, IDOK, 0);
    };
}

D::TStep Cancel(std::vector<std::string>* folders) {
    return [folders](HWND frame) {
        folders->push_back(FolderShown(frame));
        PostMessageW(frame, WM_COMMAND, IDCANCEL, 0);
    };
}

bool SameFolder(std::string a, std::string b) {
    while (!a.empty() && a.back() == '\\') a.pop_back();
    while (!b.empty() && b.back() == '\\') b.pop_back();
    return _stricmp(a.c_str(), b.c_str()) == 0;
}

class TemplateChooserWiring : public apptest::TStartedProgram {
protected:
    TemplateChooserWiring() : TStartedProgram(Answer) {}
    void SetUp() override {
        TStartedProgram::SetUp();
        gBoxes.clear();
        templates_ = DocDispatcher()->GetTemplatesFolder();
        CreateDirectoryW(WideFileName(templates_).c_str(), nullptr);
        CreateDirectoryW(WideFileName(templates_ + "Letters").c_str(), nullptr);
        WriteFile("Mine.rtf", templates_);
        WriteFile("Letters\\Formal.rtf", templates_);
        WriteFile("Outside.rtf", folder_);
    }
    static void WriteFile(const std::string& name, const std::string& in) {
        std::ofstream(in + name, std::ios::binary) << "{\\rtf1\\ansi Template\\par}";
    }
    std::string templates_;
};

TEST_F(TemplateChooserWiring, TheDialogOpensInTheTemplatesFolderAndRefusesAFileOutsideIt) {
    const auto choose = Answers<TFileCommandServices>().chooseTemplate;
    ASSERT_NE(choose, nullptr) << "the start-up installs the chooser";
    struct TCase {
        const char* what;
        std::string typed;      // relative to the folder the dialog shows, or a whole path
        bool outsideFirst;      // a file outside the folder is tried before
        bool chosen;
        std::string name;       // the answer, relative to the templates folder
    };
    const TCase cases[] = {
        {"a template in the folder", "Mine.rtf", false, true, "Mine.rtf"},
        {"one in a subfolder, by its whole path", templates_ + "Letters\\Formal.rtf", false, true,
         "Letters\\Formal.rtf"},
        {"outside, then one in the folder", "Mine.rtf", true, true, "Mine.rtf"},
        {"outside, then Cancel", "", true, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        gBoxes.clear();
        std::vector<std::string> folders;
        std::vector<D::TStep> steps;
        if (c.outsideFirst) steps.push_back(Choose(folder_ + "Outside.rtf", &folders));
        steps.push_back(c.chosen ? Choose(c.typed, &folders) : Cancel(&folders));
        std::string name;
        bool chosen = false;
        {
            D driver(kTitle, steps);
            chosen = choose("", kTitle, name);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(name, c.name);
        ASSERT_EQ(folders.size(), steps.size());
        for (const std::string& shown : folders) EXPECT_TRUE(SameFolder(shown, templates_)) << shown;
        if (c.outsideFirst) {
            ASSERT_EQ(gBoxes.size(), 1u);
            EXPECT_EQ(gBoxes[0],
                      "Document templates should be stored under this folder (or any of its subfolders):\r\r" +
                          templates_);
        } else {
            EXPECT_TRUE(gBoxes.empty());
        }
    }
}

}  // namespace

}  // namespace templatechooserwiringtest
