// The lone-Ctrl run and the "Fast Navigation" dialog. The dialog is built in code: a text and ten square digit
// buttons, 1 to 9 then 0, blue for a used digit and cream for a free one; a digit key does what its button does.
#include "docwindow/FastNavigation.h"

#include <windows.h>

#include <cstdio>

#include "docwindow/DocForm.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationNames.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/HelpTopics.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/controls/Label.h"
#include "graphics/Canvas.h"

namespace {

constexpr uint32_t kFastNavigationOff = 0x100000;  // of the "Edit" option word
constexpr COLORREF kUsedColor = RGB(176, 196, 222), kFreeColor = RGB(255, 250, 205);
constexpr const char* kExplanation =
    "Press a digit key or click a button below to mark the current document location as a destination for fast "
    "navigation. You could then navigate to that location by pressing Ctrl and the associated digit key (Ctrl+1, "
    "Ctrl+2, and so on).\r\rTo exclude a previously marked location from fast navigation, press the corresponding "
    "digit key or click a blue-colored button below.";

TFastNavForm* gRunning = nullptr;

TDoc* SlotDoc(int32_t slot) {
    const auto answer = Answers<TFastNavServices>().slotDoc;
    return answer ? answer(slot) : nullptr;
}

void PruneSlots() {
    if (Answers<TFastNavServices>().prune) Answers<TFastNavServices>().prune();
}

}  // namespace

bool TLoneCtrlDetector::Released(uint32_t tick, uint32_t doubleClickTime) {
    if (!alone_) {
        lastTick_ = 0;
        return false;
    }
    alone_ = false;
    tick &= 0x7FFFFFFF;
    if (tick - lastTick_ > doubleClickTime) {
        lastTick_ = tick;
        count_ = 1;
        return false;
    }
    if (count_ > 1) {
        lastTick_ = 0;
        count_ = 0;
        return true;
    }
    lastTick_ = tick;
    ++count_;
    return false;
}

TLoneCtrlDetector& LoneCtrl() {
    static TLoneCtrlDetector detector;
    return detector;
}

bool LoneCtrlReleased(TDocForm& form, uint32_t keyData) {
    const bool alone = form.Doc && !form.Doc->EditedHeaderFooter && GetKeyState(VK_SHIFT) >= 0 &&
                       GetKeyState(VK_CONTROL) >= 0 && !(keyData & (1u << 29)) &&
                       !(Options().optionFlags & kFastNavigationOff) && GetCapture() == nullptr;
    if (!alone) {
        LoneCtrl().Reset();
        return false;
    }
    return LoneCtrl().Released(GetTickCount(), GetDoubleClickTime());
}

std::string FastNavSlotHint(int32_t slot) {
    TDoc* doc = SlotDoc(slot);
    if (!doc) return {};
    std::string name = doc->FileName.empty() ? std::string("Untitled") : doc->FileName;
    if (!Options().showFullPaths) name = ExtractFileName(name);
    TDocPosRec place{};
    const auto placeOf = Answers<TFastNavServices>().slotPlace;
    char text[1200];
    if (placeOf && placeOf(slot, place)) {
        if (doc->ViewMode == vmPageLayout) {
            doc->LocatePosition(place, 0);
            std::snprintf(text, sizeof text, "%s (page %d)", name.c_str(), place.PageIndex + 1);
        } else {
            std::snprintf(text, sizeof text, "%s (paragraph %d)", name.c_str(), place.ParIndex + 1);
        }
        name = text;
    }
    return name + "\r\rClick to remove this location from fast navigation.";
}

void TFastNavButton::Paint() {
    if (auto* form = dynamic_cast<TFastNavForm*>(Owner())) form->PaintDigitButton(*this, Canvas().RequireHandle());
}

TFastNavForm::TFastNavForm(TComponent* owner, TDoc* doc) : TFormEx(owner), doc_(doc) {
    SetCaption("Fast Navigation");
    SetBorderStyle(bsDialog);
    SetBorderIcons(biSystemMenu | biHelp);
    SetHelpContext(kHelpFastNavigation);
    SetPosition(poScreenCenter);
    ButtonSize = ScaleForLargeFont(40);
    Margin = ScaleForLargeFont(10);
    const int32_t u = ButtonSize, m = Margin;
    const int32_t width = 13 * m + 10 * u, height = 5 * u;
    SetClientWidth(width);
    SetClientHeight(height);
    Text = new TLabel(this);
    Text->SetParent(this);
    Text->SetAutoSize(false);
    Text->SetCaption(kExplanation);
    Text->SetBounds(2 * m, 2 * m, width - 4 * m, u * 24 / 10);
    for (int i = 0; i < 10; ++i) {
        auto* button = new TFastNavButton(this, i == 9 ? 0 : i + 1);
        button->SetParent(this);
        button->SetBounds(2 * m + i * (m + u), height - u * 18 / 10, u, u);
        button->OnClick = [this](TObject* sender) { DigitButtonClick(sender); };
        Buttons[i] = button;
    }
}

void TFastNavForm::Dispatch(TMessage& m) {
    TFormEx::Dispatch(m);
    if (m.msg != WM_KEYDOWN || m.result) return;
    const uint32_t key = static_cast<uint32_t>(m.wParam);
    if (key == VK_ESCAPE) {
        SetModalResult(mrCancel);
    } else if (key >= '0' && key <= '9') {
        ToggleSlot(static_cast<int32_t>(key - '0'));
    } else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        ToggleSlot(static_cast<int32_t>(key - VK_NUMPAD0));
    }
}

void TFastNavForm::DigitButtonClick(TObject* sender) {
    if (auto* button = dynamic_cast<TFastNavButton*>(sender)) ToggleSlot(button->Digit);
}

void TFastNavForm::PaintDigitButton(TFastNavButton& button, HDC dc) {
    const RECT all{0, 0, button.Width(), button.Height()};
    HBRUSH brush = CreateSolidBrush(SlotDoc(button.Digit) ? kUsedColor : kFreeColor);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    LOGFONTA face{};
    face.lfHeight = -MulDiv(16, GetDeviceCaps(dc, LOGPIXELSY), 72);
    face.lfWeight = 700;
    lstrcpyA(face.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&face);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    char digit[2] = {static_cast<char>('0' + button.Digit), 0};
    RECT r = all;
    DrawTextA(dc, digit, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(font);
}

void TFastNavForm::UpdateButtonHints() {
    for (int i = 9; i >= 0; --i) Buttons[i]->SetHint(FastNavSlotHint(Buttons[i]->Digit));
}

void TFastNavForm::ToggleSlot(int32_t digit) {
    PruneSlots();
    if (SlotDoc(digit)) {
        if (Answers<TFastNavServices>().clearSlot) Answers<TFastNavServices>().clearSlot(digit);
        UpdateButtonHints();
        for (TFastNavButton* button : Buttons) button->Invalidate();
        return;
    }
    if (doc_) {
        doc_->UndoHistory().SetNameOverride(onFastNavigation);
        RunOperation(*doc_, TFastNavMarksArgs{.slot = digit});
    }
    SetModalResult(mrOK);
}

void ShowFastNavDialog(TDocForm& docForm) {
    TFastNavForm form(nullptr, docForm.Doc);
    form.UpdateButtonHints();
    gRunning = &form;
    form.ShowModal();
    gRunning = nullptr;
}

TFastNavForm* RunningFastNavForm() {
    return gRunning;
}
