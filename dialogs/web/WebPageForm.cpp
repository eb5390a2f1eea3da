// The web-page dialog and the writing of a page. The dialog edits the web-page options in place; the command
// puts the whole record back on Cancel.
#include "dialogs/web/WebPageForm.h"

#include <windows.h>

#include <memory>

#include "dialogs/colors/ColorPal.h"
#include "document/Doc.h"
#include "formats/DocDialogs.h"
#include "formats/html/HtmlWriter.h"
#include "formats/save/SaveCommands.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/program/Processes.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/own/PaintBox.h"
#include "graphics/DrawUtils.h"

namespace {

// Shows the web-page form, keeps its settings and writes the page. The folder choice and the
// background go to Options().misc as they change; the title, keywords and author are gathered by
// StoreInputs, which has to succeed before WritePage passes them on to WriteWebPage. The preview
// writes through the same path into a temporary folder, while Save only closes the form with mrOK
// and leaves the writing to the caller. The refreshing_ flag keeps the handlers still while the
// code itself fills the controls.
constexpr const char* kMissingPictureMessage = "Cannot open file \"%s\".";

std::wstring Wide(const std::string& text) {
    return CodePageToWide(text, DefaultCodePage());
}

// The options hold keywords and author as code-page text, so these go through here, while the page
// itself is given the wide text.
std::string Narrow(const std::wstring& text) {
    return WideToCodePage(text, DefaultCodePage());
}

}  // namespace

// Only the last dot ends the name: "C:\out\a.b.htm" gives "a.b_files\", and a name without a dot
// is used whole.
std::string WebPictureFolderPrefix(const std::string& pagePath) {
    std::string name = ExtractFileName(pagePath);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name + "_files\\";
}

bool WriteWebPage(TDoc& doc, const std::string& pagePath, const TWebPageInputs& inputs) {
    const TMiscOptions& o = Options().misc;
    THtmlPageOptions page;
    page.PagePath = pagePath;
    if (o.webSepFolder) {
        page.PictureFolder = WebPictureFolderPrefix(pagePath);
        // Pictures of an earlier page of this name would otherwise stay beside the new ones.
        const std::string folder = ExtractFilePath(pagePath) + page.PictureFolder;
        // This comes before the save, as a later delete would take the pictures just written.
        if (FolderExists(folder)) DeleteFolderTree(folder);
    }
    page.BackColor = o.webBkColor;
    page.BackPicture = o.webBkImg;
    page.Title = inputs.Title;
    page.Author = inputs.Author;
    page.Keywords = inputs.Keywords;
    // SaveToFile is not handed the page options; the scope carries them and so has to live until
    // the save has returned.
    THtmlPageScope scope(page);
    return SaveToFile(doc, pagePath, 1) == scSaved;
}

// ---------------------------------------------------------------- the dialog

const TClassInfo& TSaveAsWebForm::StaticClass() {
    static const TClassInfo info(
        "TSaveAsWebForm", &TFormEx::StaticClass(), FormCreator<TSaveAsWebForm>(), {},
        {PublishField<&TSaveAsWebForm::FileNameLbl>("FileNameLbl"),
         PublishField<&TSaveAsWebForm::HTMLFileNameEdt>("HTMLFileNameEdt"),
         PublishField<&TSaveAsWebForm::ChangeFileNameBtn>("ChangeFileNameBtn"),
         PublishField<&TSaveAsWebForm::TitleLbl>("TitleLbl"), PublishField<&TSaveAsWebForm::TitleEdt>("TitleEdt"),
         PublishField<&TSaveAsWebForm::KeywordsLbl>("KeywordsLbl"),
         PublishField<&TSaveAsWebForm::KeywordsEdt>("KeywordsEdt"),
         PublishField<&TSaveAsWebForm::AuthorLbl>("AuthorLbl"), PublishField<&TSaveAsWebForm::AuthorEdt>("AuthorEdt"),
         PublishField<&TSaveAsWebForm::SepFldrChkBx>("SepFldrChkBx"),
         PublishField<&TSaveAsWebForm::BkGrndGrpBx>("BkGrndGrpBx"), PublishField<&TSaveAsWebForm::ColorLbl>("ColorLbl"),
         PublishField<&TSaveAsWebForm::BkColorCmbBx>("BkColorCmbBx"),
         PublishField<&TSaveAsWebForm::PictLbl>("PictLbl"), PublishField<&TSaveAsWebForm::PictEdit>("PictEdit"),
         PublishField<&TSaveAsWebForm::BrowsePictBtn>("BrowsePictBtn"),
         PublishField<&TSaveAsWebForm::ClearPictBtn>("ClearPictBtn"),
         PublishField<&TSaveAsWebForm::PreviewLbl>("PreviewLbl"),
         PublishField<&TSaveAsWebForm::BkPreviewImage>("BkPreviewImage"),
         PublishField<&TSaveAsWebForm::PagePreviewBtn>("PagePreviewBtn"),
         PublishField<&TSaveAsWebForm::SaveBtn>("SaveBtn"), PublishField<&TSaveAsWebForm::CancelBtn>("CancelBtn")});
    return info;
}

TSaveAsWebForm::TSaveAsWebForm(TComponent* owner) : TFormEx(owner) {}

TSaveAsWebForm::~TSaveAsWebForm() = default;

void TSaveAsWebForm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    ChangeFileNameBtn->OnClick = [this](TObject*) { ChangeFileNameBtnClick(); };
    SepFldrChkBx->OnClick = [this](TObject*) { SepFldrChkBxClick(); };
    // The palette's first button is "none": the page then keeps the reader's own background.
    TColorPal& palette = *BkColorCmbBx->Palette();
    // The value equals the one stored in webBkColor for no colour, so RefreshBackground can pass
    // the option straight to the box and BkColorCmbBxChange can recognise it coming back.
    palette.SpecialValue[0] = static_cast<uint32_t>(kNoWebBackColor);
    palette.SpecialSwatch[0] = static_cast<uint32_t>(GetSysColor(COLOR_WINDOW));
    palette.SpecialCaption[0] = "(None)";
    palette.ShowSpecial1 = true;
    BkColorCmbBx->OnChange = [this](TObject*) { BkColorCmbBxChange(); };
    BrowsePictBtn->OnClick = [this](TObject*) { BrowsePictBtnClick(); };
    ClearPictBtn->OnClick = [this](TObject*) { ClearPictBtnClick(); };
    PagePreviewBtn->OnClick = [this](TObject*) { PagePreviewBtnClick(); };
    SaveBtn->OnClick = [this](TObject*) { SaveBtnClick(); };
    BkPreviewImage->OnPaint = [this](TObject*) { PaintPreview(); };
}

void TSaveAsWebForm::LoadFromDocument(TDoc& doc, const std::string& pagePath) {
    // Only the pointer is kept, so the document has to outlive the form.
    doc_ = &doc;
    refreshing_ = true;
    SetHelpContext(kWebPageFormHelpContext);
    HTMLFileNameEdt->SetText(pagePath);
    std::string title;
    doc.GetTitleFromText("", true, title);
    TitleEdt->SetTextW(Wide(title));
    const TMiscOptions& o = Options().misc;
    KeywordsEdt->SetTextW(Wide(o.webKeywords));
    AuthorEdt->SetTextW(Wide(o.webAuthor));
    SepFldrChkBx->SetChecked(o.webSepFolder);
    // Cleared before the call, because RefreshBackground raises and clears the flag itself and
    // does not nest.
    refreshing_ = false;
    RefreshBackground();
}

void TSaveAsWebForm::RefreshBackground() {
    refreshing_ = true;
    const TMiscOptions& o = Options().misc;
    BkColorCmbBx->SetColor(static_cast<uint32_t>(o.webBkColor));
    // "(None)" is for display only: the picture path is read from the options, not from this box.
    PictEdit->SetText(o.webBkImg.empty() ? std::string("(None)") : o.webBkImg);
    ClearPictBtn->SetEnabled(!o.webBkImg.empty());
    BkPreviewImage->Invalidate();
    refreshing_ = false;
}

void TSaveAsWebForm::PaintPreview() {
    TControlCanvas& canvas = BkPreviewImage->Canvas();
    const TRect area{0, 0, BkPreviewImage->Width(), BkPreviewImage->Height()};
    const int32_t back = Options().misc.webBkColor;
    canvas.Brush().SetColor(back == kNoWebBackColor ? kColorWindow : static_cast<TColorValue>(back));
    canvas.FillRect(area);
    const uint32_t window = static_cast<uint32_t>(GetSysColor(COLOR_WINDOW));
    // The contrast is worked out against a real colour, so the no-colour value is replaced by the
    // window colour first.
    const uint32_t text = EnsureContrast(static_cast<uint32_t>(GetSysColor(COLOR_WINDOWTEXT)),
                                         back == kNoWebBackColor ? window : static_cast<uint32_t>(back));
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(8);
    canvas.Font().SetColor(static_cast<TColorValue>(text));
    canvas.Brush().SetStyle(bsClear);
    const int32_t height = canvas.TextHeight("Preview");
    const int32_t width = canvas.TextWidth("Preview");
    // Odd rows are shifted 5 pixels to the right: with a text height of 14, row 3 starts at y = 5
    // + 3 * 14 = 47.
    for (int i = 0; i < 6; ++i)
        canvas.TextOut((area.right - width) / 2 + (i % 2 ? 5 : 0), 5 + i * height, "Preview");
    // The frame is drawn with the brush, which the clear style set for the text would leave
    // without a colour.
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(static_cast<TColorValue>(text));
    canvas.FrameRect(area);
}

// The texts are stored before the picture is checked, so they stay in the options even when the
// result is false. An empty picture path passes.
bool TSaveAsWebForm::StoreInputs() {
    TMiscOptions& o = Options().misc;
    inputs_.Title = TitleEdt->GetTextW();
    inputs_.Keywords = KeywordsEdt->GetTextW();
    inputs_.Author = AuthorEdt->GetTextW();
    o.webKeywords = Narrow(inputs_.Keywords);
    o.webAuthor = Narrow(inputs_.Author);
    if (!o.webBkImg.empty() && !FileExists(o.webBkImg)) {
        MsgBoxError(Format(kMissingPictureMessage, {o.webBkImg}));
        PictEdit->SetFocus();
        return false;
    }
    return true;
}

// Uses the texts of the last StoreInputs call; without a loaded document nothing is written and
// the result is false.
bool TSaveAsWebForm::WritePage(const std::string& pagePath) {
    return doc_ && WriteWebPage(*doc_, pagePath, inputs_);
}

// No page is written here; the new name is used at the next save or preview.
void TSaveAsWebForm::ChangeFileNameBtnClick() {
    if (refreshing_) return;
    TSaveDialogRequest request;
    request.Kind = sdkWebPage;
    request.Title = kWebPageSaveDialogTitle;
    request.FileName = HTMLFileNameEdt->GetCaption();
    if (RunSaveDialog(request)) HTMLFileNameEdt->SetText(request.FileName);
}

void TSaveAsWebForm::SepFldrChkBxClick() {
    if (!refreshing_) Options().misc.webSepFolder = SepFldrChkBx->Checked();
}

void TSaveAsWebForm::BkColorCmbBxChange() {
    if (refreshing_) return;
    // "None" is compared before masking: 0x80000000 & 0xFFFFFF is 0, which would store black
    // instead.
    const uint32_t color = BkColorCmbBx->Color();
    // Only a real colour or "none" reaches the page; the palette's flag bits never do.
    Options().misc.webBkColor =
        color == static_cast<uint32_t>(kNoWebBackColor) ? kNoWebBackColor : static_cast<int32_t>(color & 0xFFFFFF);
    RefreshBackground();
}

void TSaveAsWebForm::BrowsePictBtnClick() {
    if (refreshing_) return;
    TSaveDialogRequest request;
    request.Kind = sdkOpenPicture;
    request.FileName = Options().misc.webBkImg;
    if (!RunSaveDialog(request)) return;
    Options().misc.webBkImg = request.FileName;
    RefreshBackground();
}

void TSaveAsWebForm::ClearPictBtnClick() {
    if (refreshing_) return;
    Options().misc.webBkImg.clear();
    RefreshBackground();
}

void TSaveAsWebForm::PagePreviewBtnClick() {
    if (refreshing_ || !StoreInputs()) return;
    // The folder of the previous preview goes first, so that previews do not pile up while the
    // form is open.
    if (!previewFolder_.empty() && FolderExists(previewFolder_)) DeleteFolderTree(previewFolder_);
    previewFolder_ = CreateTempSubfolder();
    if (previewFolder_.empty()) return;
    // The folder is joined without a separator, so it has to end in one. The page keeps its file
    // name, and its picture folder therefore the same name as in a real save.
    const std::string page = previewFolder_ + ExtractFileName(HTMLFileNameEdt->GetCaption());
    if (WritePage(page)) ShellOpen(page);
}

void TSaveAsWebForm::SaveBtnClick() {
    if (!refreshing_ && StoreInputs()) SetModalResult(mrOK);
}

TSaveAsWebForm* NewSaveAsWebForm(TDoc& doc, const std::string& pagePath) {
    // The control classes are registered before NewForm, which creates them by class when it reads
    // the form.
    RegisterClassList({&TSaveAsWebForm::StaticClass(), &TLabel::StaticClass(), &TEdit::StaticClass(),
                       &TEditW::StaticClass(), &TButton::StaticClass(), &TCheckBox::StaticClass(),
                       &TGroupBox::StaticClass(), &TColorPalComboBox::StaticClass(), &TPaintBox::StaticClass()});
    TSaveAsWebForm* form = NewForm<TSaveAsWebForm>(nullptr);
    form->LoadFromDocument(doc, pagePath);
    return form;
}
