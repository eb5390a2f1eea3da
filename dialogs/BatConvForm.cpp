// The Batch Conversion dialog. OK checks first that a type is ticked, then lists the files, and stays open
// with a message when there is nothing to do; the e-book target is not offered until the e-book export exists.
#include "dialogs/BatConvForm.h"

#include <algorithm>
#include <memory>

#include "foundation/HelpTopics.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/dialogs/BrowseForFolder.h"
#include "framework/dialogs/DlgButtons.h"

namespace {

// The targets the list offers, in its order.
std::vector<int> OfferedTargets() {
    std::vector<int> targets;
    for (int i = 0; i < kBatchTargetCount; ++i)
        if (kBatchTargets[i].format >= 0) targets.push_back(i);
    return targets;
}

std::string WithBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

bool Browse(TEdit* edit, const char* caption) {
    std::string folder = edit->GetCaption();
    if (!BrowseForFolder(caption, folder)) return false;
    edit->SetText(folder);
    return true;
}

}  // namespace

const TClassInfo& TBatConvForm::StaticClass() {
    static const TClassInfo info(
        "TBatConvForm", &TStdDlgForm::StaticClass(), FormCreator<TBatConvForm>(), {},
        {PublishField<&TBatConvForm::RTFChkBx>("RTFChkBx"), PublishField<&TBatConvForm::DOCChkBx>("DOCChkBx"),
         PublishField<&TBatConvForm::DOCXChkBx>("DOCXChkBx"), PublishField<&TBatConvForm::ODTChkBx>("ODTChkBx"),
         PublishField<&TBatConvForm::CODChkBx>("CODChkBx"), PublishField<&TBatConvForm::TXTChkBx>("TXTChkBx"),
         PublishField<&TBatConvForm::SrcPathEdt>("SrcPathEdt"), PublishField<&TBatConvForm::SrcBtn>("SrcBtn"),
         PublishField<&TBatConvForm::SubFoldChkBx>("SubFoldChkBx"),
         PublishField<&TBatConvForm::DestPathEdt>("DestPathEdt"), PublishField<&TBatConvForm::DestBtn>("DestBtn"),
         PublishField<&TBatConvForm::DestFmtCmbBx>("DestFmtCmbBx")});
    return info;
}

TBatConvForm::TBatConvForm(TComponent* owner) : TStdDlgForm(owner) {}

void TBatConvForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    SetHelpContext(kHelpBatchConversion);
    TCheckBox* boxes[kBatchSourceTypeCount] = {RTFChkBx, DOCChkBx, DOCXChkBx, ODTChkBx, CODChkBx, TXTChkBx};
    std::copy(std::begin(boxes), std::end(boxes), TypeBoxes);
    for (const int target : OfferedTargets()) DestFmtCmbBx->Items().Add(kBatchTargets[target].name);
    SrcBtn->OnClick = [this](TObject* sender) { SrcBtnClick(sender); };
    DestBtn->OnClick = [this](TObject* sender) { DestBtnClick(sender); };
}

void TBatConvForm::SrcBtnClick(TObject*) {
    Browse(SrcPathEdt, "Choose a folder with documents to convert:");
}

void TBatConvForm::DestBtnClick(TObject*) {
    Browse(DestPathEdt, "Choose a folder to save converted documents to:");
}

void TBatConvForm::Show(const TBatchChoice& choice) {
    for (int i = 0; i < kBatchSourceTypeCount; ++i) TypeBoxes[i]->SetChecked(choice.types[i]);
    SrcPathEdt->SetText(choice.sourceFolder);
    SubFoldChkBx->SetChecked(choice.subfolders);
    DestPathEdt->SetText(choice.targetFolder);
    const std::vector<int> offered = OfferedTargets();
    const auto at = std::find(offered.begin(), offered.end(), choice.target);
    DestFmtCmbBx->SetItemIndex(at == offered.end() ? 0 : static_cast<int32_t>(at - offered.begin()));
}

TBatchChoice TBatConvForm::Choice() const {
    TBatchChoice choice;
    for (int i = 0; i < kBatchSourceTypeCount; ++i) choice.types[i] = TypeBoxes[i]->Checked();
    choice.sourceFolder = WithBackslash(SrcPathEdt->GetCaption());
    choice.subfolders = SubFoldChkBx->Checked();
    choice.targetFolder = WithBackslash(DestPathEdt->GetCaption());
    const std::vector<int> offered = OfferedTargets();
    const int32_t index = DestFmtCmbBx->GetItemIndex();
    choice.target = index >= 0 && index < static_cast<int32_t>(offered.size()) ? offered[static_cast<size_t>(index)] : 0;
    return choice;
}

void TBatConvForm::ButtonsClick(TObject* sender) {
    auto* button = dynamic_cast<TDlgButton*>(sender);
    if (!button || button->Kind() != dbOK) {
        TStdDlgForm::ButtonsClick(sender);
        return;
    }
    const TBatchChoice choice = Choice();
    if (std::none_of(std::begin(choice.types), std::end(choice.types), [](bool on) { return on; })) {
        MsgBoxWarning("Please choose at least one document type to convert.");
        SetModalResult(mrNone);
        return;
    }
    Files.clear();
    for (int i = 0; i < kBatchSourceTypeCount; ++i)
        if (choice.types[i]) ListSourceFiles(choice.sourceFolder, kBatchSourceTypes[i].mask, choice.subfolders, Files);
    std::sort(Files.begin(), Files.end());
    if (Files.empty()) {
        MsgBoxWarning("The specified source folder doesn't contain document files of the requested type.");
        SetModalResult(mrNone);
        return;
    }
    TStdDlgForm::ButtonsClick(sender);
}

void RegisterBatConvFormClasses() {
    RegisterClassList({&TBatConvForm::StaticClass(), &TCheckBox::StaticClass(), &TEdit::StaticClass(),
                       &TButton::StaticClass(), &TComboBox::StaticClass(), &TLabel::StaticClass()});
}

bool ShowBatchConversionDialog(TBatchChoice& choice, std::vector<std::string>& files) {
    RegisterBatConvFormClasses();
    std::unique_ptr<TBatConvForm> form(NewForm<TBatConvForm>(nullptr));
    form->Show(choice);
    if (form->ShowModal() != mrOK) return false;
    choice = form->Choice();
    files = form->Files;
    return true;
}
