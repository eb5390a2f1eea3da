#include "dialogs/envelopes/CsvImportForm.h"

#include <windows.h>
#undef GetObject  // the framework's string lists have a GetObject of their own

#include <memory>

#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/own/PaintBox.h"
#include "graphics/Canvas.h"

const char kNotACsvFile[] =
    "Velmoran cannot import addresses from \"%s\" because it is not a valid CSV file, or it contains no information "
    "to import.";

namespace {

std::string Narrow(const std::wstring& text) {
    return WideToCodePage(text, DefaultCodePage());
}

wchar_t ListSeparator() {
    wchar_t list[8] = {};
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, list, 8) > 0 && list[0] ? list[0] : L',';
}

std::vector<std::wstring> RememberedNames() {
    std::vector<std::wstring> names;
    const std::wstring all = CodePageToWide(Options().internal.envelopes.csvNames, DefaultCodePage());
    size_t at = 0;
    while (at <= all.size()) {
        const size_t end = all.find_first_of(L"\r\n", at);
        const std::wstring name = all.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        if (!name.empty()) names.push_back(name);
        if (end == std::wstring::npos) break;
        at = end + 1;
    }
    return names;
}

}  // namespace

const TClassInfo& TImportCSVForm::StaticClass() {
    using F = TImportCSVForm;
    static const TClassInfo info("TImportCSVForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::ValNameLstBx>("ValNameLstBx"), PublishField<&F::PaintBx>("PaintBx"),
                                  PublishField<&F::SampleMemo>("SampleMemo")});
    return info;
}

void TImportCSVForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    ValNameLstBx->OnClickCheck = [this](TObject*) { TicksChanged(); };
    PaintBx->OnPaint = [this](TObject*) { PaintLayout(); };
}

void TImportCSVForm::Open(const TCsvFile& file, const TCsvChoice& choice) {
    file_ = &file;
    choice_ = choice;
    for (const std::wstring& name : file.header) ValNameLstBx->Items().Add(Narrow(name));
    for (size_t i = 0; i < file.header.size(); ++i)
        for (const std::wstring& chosen : choice.names)
            if (_wcsicmp(chosen.c_str(), file.header[i].c_str()) == 0)
                ValNameLstBx->SetChecked(static_cast<int32_t>(i), cbsChecked);
    ShowSample();
}

void TImportCSVForm::TicksChanged() {
    if (!file_) return;
    choice_.names.clear();
    for (size_t i = 0; i < file_->header.size(); ++i)
        if (ValNameLstBx->GetChecked(static_cast<int32_t>(i)) == cbsChecked) choice_.names.push_back(file_->header[i]);
    choice_.layout = TickedCsvLayout(choice_.names.size());
    ShowSample();
}

void TImportCSVForm::ShowSample() {
    std::wstring sample;
    if (file_ && !choice_.names.empty() && !file_->records.empty()) {
        // The first record that gives more than a name, else the first.
        sample = FormatCsvAddress(*file_, choice_, 0);
        for (size_t r = 0; r < file_->records.size() && choice_.names.size() > 3; ++r) {
            const std::wstring text = FormatCsvAddress(*file_, choice_, r);
            if (text.find(L"\r\n") + 2 < text.size()) {
                sample = text;
                break;
            }
        }
    }
    SampleMemo->SetText(Narrow(sample));
    if (TDlgButtons* row = DlgButtons())
        if (TDlgButton* ok = row->Button(dbOK)) ok->SetEnabled(!choice_.names.empty());
    PaintBx->Invalidate();
}

// Each chosen column a box on its line, in list order.
void TImportCSVForm::PaintLayout() {
    HDC dc = PaintBx->Canvas().Handle();
    if (!dc) return;
    const RECT all{0, 0, PaintBx->Width(), PaintBx->Height()};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int h = metrics.tmHeight + 2;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    int right = 0, line = -1;
    for (size_t i = 0; i < choice_.names.size() && i < choice_.layout.size(); ++i) {
        const int digit = choice_.layout[i] - '0';
        SIZE size{};
        GetTextExtentPoint32W(dc, choice_.names[i].c_str(), static_cast<int>(choice_.names[i].size()), &size);
        const int left = digit != line ? 10 : right + 4;
        line = digit;
        const int top = digit * (h + 4) + 10;
        right = left + size.cx + 4;
        const RECT box{left, top, right, top + h};
        FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
        TextOutW(dc, left + 2, top + 1, choice_.names[i].c_str(), static_cast<int>(choice_.names[i].size()));
    }
    const RECT frame{0, 0, all.right, all.bottom};
    DrawEdge(dc, const_cast<RECT*>(&frame), EDGE_SUNKEN, BF_RECT);
}

bool ImportCsvAddresses(const std::string& fileName, std::vector<TEnvAddress>& result) {
    TCsvFile file;
    bool valid = false;
    if (FileExists(fileName)) {
        try {
            TMemory bytes;
            bytes.LoadFromFile(fileName);
            const std::string_view text(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
            valid = ReadCsvAddresses(BomUtf8OrAnsiToWide(text), ListSeparator(), file);
        } catch (...) {
            valid = false;
        }
    }
    if (!valid) {
        MsgBox(Format(kNotACsvFile, {ExtractFileName(fileName)}), mkInformation, mbOK);
        return false;
    }
    TEnvelopeOptions& remembered = Options().internal.envelopes;
    const TCsvChoice start = StartingCsvChoice(file.header, RememberedNames(), remembered.csvTemplate);
    RegisterClassList({&TImportCSVForm::StaticClass(), &TCheckListBox::StaticClass(), &TPaintBox::StaticClass(),
                       &TMemo::StaticClass(), &TLabel::StaticClass()});
    std::unique_ptr<TImportCSVForm> form(NewForm<TImportCSVForm>(nullptr));
    form->Open(file, start);
    if (form->ShowModal() != mrOK) return false;
    const TCsvChoice& choice = form->Choice();
    result = ImportCsvRecords(file, choice);
    std::string names;
    for (const std::wstring& name : choice.names) names += (names.empty() ? "" : "\r\n") + Narrow(name);
    remembered.csvNames = names;
    remembered.csvTemplate = choice.layout;
    return true;
}
