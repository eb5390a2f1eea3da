// The "File Conversion" dialog. The preview is the whole point: the user sees the text as it will read, or as
// the chosen code page will keep it, before anything is decided.
#include "dialogs/TextConversionForm.h"

#include <algorithm>
#include <memory>

#include "document/fonts/FontManager.h"
#include "formats/DocDialogs.h"
#include "formats/text/TextEncoding.h"
#include "foundation/strings/CodePages.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/dialogs/DlgButtons.h"
#include "graphics/Font.h"

namespace {

// The position in this table is the value stored as LineEnd, so the order must not change.
const char* const kLineEnds[] = {"CR / LF", "CR only", "LF only", "LF / CR"};

// Joins byte pairs into 16-bit units: the bytes 41 00 give "A" in little-endian order, 00 41 in
// big-endian. Surrogate halves are passed on as they stand.
std::wstring Utf16(const std::string& bytes, bool bigEndian) {
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<uint8_t>(bytes[i]), b = static_cast<uint8_t>(bytes[i + 1]);
        text += static_cast<wchar_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    // A sample cut at an odd size ends in half a character: shown as the replacement character, not dropped.
    if (bytes.size() % 2 != 0) text += L'\xFFFD';
    return text;
}

// CR LF and LF CR are one break each; every other CR or LF is a break of its own.
std::wstring UniformBreaks(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c != L'\r' && c != L'\n') {
            if (c) out += c;  // a NUL would end the control's text
            continue;
        }
        out += L"\r\n";
        // Skips the second half of a pair only when it differs from the first. CR LF LF is
        // therefore two breaks, and LF LF is also two.
        if (i + 1 < text.size() && (text[i + 1] == L'\r' || text[i + 1] == L'\n') && text[i + 1] != c) ++i;
    }
    return out;
}

}  // namespace

// A zero code page marks the encodings handled without one, UTF-16 and UTF-8. When saving, the
// text goes to the chosen code page and back, so characters it can't hold appear as they would
// after saving; with no code page the text is shown unchanged. When opening, the sample bytes are
// decoded, with UTF-8 as the last branch.
std::wstring TextConversionPreview(const TTextConversion& conversion, int32_t encoding) {
    const uint32_t codePage = TextEncodingCodePage(encoding);
    std::wstring text;
    if (conversion.Direction == 1) {
        text = codePage ? CodePageToWide(WideToCodePage(conversion.Text, codePage), codePage) : conversion.Text;
    } else if (codePage) {
        text = CodePageToWide(conversion.Bytes, codePage);
    } else if (encoding == teUtf16 || encoding == teUtf16BigEndian) {
        text = Utf16(conversion.Bytes, encoding == teUtf16BigEndian);
    } else {
        text = Utf8ToWide(conversion.Bytes);
    }
    return UniformBreaks(text);
}

const TClassInfo& TTextConvForm::StaticClass() {
    using F = TTextConvForm;
    static const TClassInfo info("TTextConvForm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::MainLbl>("MainLbl"), PublishField<&F::LstBx>("LstBx"),
                                  PublishField<&F::CRLFLbl>("CRLFLbl"), PublishField<&F::CRLFCmbBx>("CRLFCmbBx"),
                                  PublishField<&F::PreviewLbl>("PreviewLbl"),
                                  PublishField<&F::PreviewMemo>("PreviewMemo")});
    return info;
}

void RegisterTextConversionFormClasses() {
    RegisterClassList({&TTextConvForm::StaticClass(), &TLabel::StaticClass(), &TListBox::StaticClass(),
                       &TComboBox::StaticClass(), &TMemoW::StaticClass()});
}

TTextConvForm::TTextConvForm(TComponent* owner) : TStdDlgForm(owner) {}

// The encodings are added from 0 upwards, so a list row is the encoding's number. Open and
// ControlChange depend on that.
void TTextConvForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    for (int32_t e = 0; e < kTextEncodingCount; ++e) LstBx->Items().Add(TextEncodingName(e));
    LstBx->OnClick = [this](TObject*) { ControlChange(); };
    // A double-click on an encoding chooses it.
    LstBx->OnDblClick = [this](TObject*) {
        // Stores the row's encoding before the dialog closes, since the caller reads the result
        // from conversion_.
        ControlChange();
        SetModalResult(mrOK);
    };
    for (const char* name : kLineEnds) CRLFCmbBx->Items().Add(name);
    CRLFCmbBx->OnChange = [this](TObject*) { ControlChange(); };
    PreviewMemo->SetReadOnly(true);
}

// Works on a copy of the conversion. Resetting shownEncoding_ to -1 makes the closing
// ControlChange draw a preview even if the encoding is the one shown before.
void TTextConvForm::Open(const TTextConversion& conversion) {
    conversion_ = conversion;
    shownEncoding_ = -1;
    const bool saving = conversion.Direction == 1;
    MainLbl->SetCaption(saving ? "Choose the &encoding to save the document in:"
                               : "Choose the &encoding of the text document:");
    CRLFCmbBx->SetItemIndex(std::min<int32_t>(conversion.LineEnd, 3));
    CRLFLbl->SetVisible(saving);
    CRLFCmbBx->SetVisible(saving);
    // With the label at 200 and the combo box at 170, both preview controls rise by 30 and the
    // memo gets 30 taller, so its bottom edge stays put. Afterwards the two tops are equal, so
    // another Open doesn't shift them again.
    if (!saving && PreviewLbl->Top() > CRLFCmbBx->Top()) {
        // The preview moves up into the line-end row and grows by as much.
        const int32_t shift = PreviewLbl->Top() - CRLFCmbBx->Top();
        PreviewLbl->SetTop(PreviewLbl->Top() - shift);
        PreviewMemo->SetBounds(PreviewMemo->Left(), PreviewMemo->Top() - shift, PreviewMemo->Width(),
                               PreviewMemo->Height() + shift);
    }
    // A font that isn't registered leaves the memo's own font in use.
    if (FontManager().IsRegFont(conversion.Font))
        PreviewMemo->Font().SetName(FontManager().GetFontEntryName(conversion.Font));
    // An encoding outside the list lands on the nearest end, so a row is always selected for
    // ControlChange.
    LstBx->SetItemIndex(std::clamp<int32_t>(conversion.Encoding, 0, kTextEncodingCount - 1));
    ControlChange();
}

void TTextConvForm::ControlChange() {
    // Stored before the early return below, because a new line end doesn't alter the encoding and
    // would otherwise be lost. The preview needs no redrawing for it, as UniformBreaks shows all
    // breaks alike.
    if (conversion_.Direction == 1 && CRLFCmbBx->GetItemIndex() >= 0)
        conversion_.LineEnd = static_cast<uint8_t>(CRLFCmbBx->GetItemIndex());
    const int32_t encoding = LstBx->GetItemIndex();
    if (encoding < 0 || encoding == shownEncoding_) return;
    conversion_.Encoding = encoding;
    shownEncoding_ = encoding;
    DrawPreview();
}

void TTextConvForm::DrawPreview() {
    PreviewMemo->SetTextW(TextConversionPreview(conversion_, conversion_.Encoding));
}

std::unique_ptr<TTextConvForm> MakeTextConversionForm(const TTextConversion& conversion) {
    RegisterTextConversionFormClasses();
    std::unique_ptr<TTextConvForm> form(NewForm<TTextConvForm>(nullptr));
    form->Open(conversion);
    return form;
}

// The caller's conversion is overwritten only on OK, so a cancelled dialog leaves its encoding and
// line end as they were.
bool ShowTextConversionDialog(TTextConversion& conversion) {
    const std::unique_ptr<TTextConvForm> form = MakeTextConversionForm(conversion);
    if (form->ShowModal() != mrOK) return false;
    conversion = form->Conversion();
    return true;
}

namespace {

// A count of zero or less gives an empty sample instead of a huge size from the cast. Cancelling
// is reported as kNoTextEncoding.
int32_t ChooseOpenEncoding(const std::string&, const uint8_t* bytes, int32_t n, int32_t encoding, int32_t font) {
    TTextConversion conversion;
    conversion.Direction = 0;
    conversion.Bytes.assign(reinterpret_cast<const char*>(bytes), n > 0 ? static_cast<size_t>(n) : 0);
    conversion.Encoding = encoding;
    conversion.Font = font;
    return ShowTextConversionDialog(conversion) ? conversion.Encoding : kNoTextEncoding;
}

// Both output parameters are written only after OK; on false the caller still has its old values.
bool ChooseSavingEncoding(const std::wstring& preview, int32_t& encoding, uint8_t& lineEnd, int32_t font) {
    TTextConversion conversion;
    conversion.Direction = 1;
    conversion.Text = preview;
    conversion.Encoding = encoding;
    conversion.LineEnd = lineEnd;
    conversion.Font = font;
    if (!ShowTextConversionDialog(conversion)) return false;
    encoding = conversion.Encoding;
    lineEnd = conversion.LineEnd;
    return true;
}

}  // namespace

// Starts from the services already installed and replaces two of them, so the others are put back
// unchanged.
void InstallTextConversionDialogs() {
    TDocDialogServices s = Answers<TDocDialogServices>();
    s.chooseTextEncoding = ChooseOpenEncoding;
    s.chooseSaveEncoding = ChooseSavingEncoding;
    Install<TDocDialogServices>(s);
}

// Clears a service only while it still points to this dialog's function, so one installed later by
// other code stays in place.
void RemoveTextConversionDialogs() {
    TDocDialogServices s = Answers<TDocDialogServices>();
    if (s.chooseTextEncoding == ChooseOpenEncoding) s.chooseTextEncoding = nullptr;
    if (s.chooseSaveEncoding == ChooseSavingEncoding) s.chooseSaveEncoding = nullptr;
    Install<TDocDialogServices>(s);
}
