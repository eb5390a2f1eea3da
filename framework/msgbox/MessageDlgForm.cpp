// The message box's dialog: icon, message, button row and, for optional messages, the "do not ask
// again" check box with the notes it unfolds. Sizes are designed for a 13-pixel system font.
#include "framework/msgbox/MessageDlgForm.h"

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/numbers/Units.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/DesktopUtils.h"
#include "framework/FrameworkSettings.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/StaticText.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/own/Bevel.h"
#include "framework/own/Image.h"
#include "framework/own/RichViewer.h"
#include "graphics/Bitmap.h"
#include "graphics/Font.h"
#include "graphics/Picture.h"

namespace {

// The caption and system icon for one message kind. A null icon gives a box with no icon, whose
// text starts at the left margin.
struct TKindLook {
    const char* caption;
    LPCSTR icon;
};
// Indexed by the message kind, so the rows must stay in the order of the kind values, with the
// plain kind last.
const TKindLook kKinds[] = {{"Warning", IDI_EXCLAMATION},
                            {"Error", IDI_HAND},
                            {"Information", IDI_ASTERISK},
                            {"Confirm", IDI_QUESTION},
                            {"", nullptr}};

const char kDontShowAgain[] = "Do not &show this message again";
const char kDontAskAgain[] = "Do not a&sk again";
// Picked by the number of button names less two: three names, say Yes, No and All, use entry 1.
// The constructor collects at most five names, which is the longest pattern here.
const char* const kNoteLists[] = {"^b%s^d or ^b%s^d", "^b%s^d, ^b%s^d, or ^b%s^d",
                                  "^b%s^d, ^b%s^d, ^b%s^d, or ^b%s^d",
                                  "^b%s^d, ^b%s^d, ^b%s^d, ^b%s^d, or ^b%s^d"};
// Both "%s" places receive the same list of button names, so the constructor passes that list
// twice.
const char kNotes[] =
    "By checking the \"Do not ask again\" box in this dialog, you have instructed Velmoran not to ask this question "
    "again in the future. Even so, Velmoran still needs to know what course of action to take. Please click on the "
    "relevant button above (%s) and Velmoran will record your choice of action. Subsequently, the current dialog "
    "will not be shown any more, and in the future Velmoran will automatically behave according to these recorded "
    "instructions. Please be careful. Your choice of answer will become the default answer. This question will not "
    "be asked any more.^p^p^b^RCaution!^d ^BIf you have changed your mind and want Velmoran to ask this question "
    "whenever necessary^A, it is absolutely imperative that you clear the \"Do not ask again\" check box before "
    "pressing %s in this dialog.^p^pIn the future you might want to reactivate this prompt. This is done through "
    "the Velmoran \"Tools | Options > General > Optional Messages\" dialog. Note that the \"Optional Messages\" "
    "dialog can also be used to change the default behaviour associated with any of the Velmoran optional dialogs.";
const char kReenableHint[] =
    "You have just disabled an optional message.\r\rTo re-enable it, choose the \"Tools | Options...\" menu "
    "command, and click the \"Optional Messages...\" button on the \"General\" tab.";

// Bit indexes in the button set. ButtonClick uses both to leave the answer unrecorded.
constexpr int kCancelIndex = 3;
constexpr int kHelpIndex = 10;  // modal result 0: no answer to remember

// Each "%s" of the pattern takes the next argument, as it is.
std::string FillIn(const char* pattern, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (next < args.size()) out += args[next++];
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

const TClassInfo& TMessageDlgForm::StaticClass() {
    static const TClassInfo info("TMessageDlgForm", &TForm::StaticClass(), nullptr);
    return info;
}

// Builds the box in dependent steps: the text is measured first, the icon and check box widen the
// layout, the client size follows from both, and only then are the label, buttons and notes
// placed. The request is shared by all boxes, so whatever later handlers need is copied into the
// form.
TMessageDlgForm::TMessageDlgForm(TComponent* owner) : TForm(owner) {
    TMessageDlgInfo& info = MessageDlgInfo();
    // A kind past the last row would index outside kKinds, so it is shown as a warning.
    const int kind = info.Kind <= mkPlain ? info.Kind : mkWarning;
    // Keeps the eleven bits that stand for buttons, one for each index below kMsgButtonCount.
    buttonSet_ = info.Buttons & 0x7FF;
    if (buttonSet_ == 0) buttonSet_ = mbOK;  // a box always has a way out
    optionalId_ = info.OptionalMsgId;
    const int m = ScaleForLargeFont(15), g = ScaleForLargeFont(13);
    const int w = ScaleForLargeFont(83) * (1 + (WideMsgButtons ? 1 : 0));
    const int h = ScaleForLargeFont(23), s = ScaleForLargeFont(6);

    SetBorderStyle(bsDialog);
    if (!info.Caption.empty()) {
        SetCaption(info.Caption);
        // One-time field: left set, it would title the next box too.
        info.Caption.clear();
    } else {
        SetCaption(kKinds[kind].caption);
    }
    GetHandle();  // the frame is known from here on, so the client size sets the right outer size

    int count = 0;
    for (int i = 0; i < kMsgButtonCount; ++i) count += (buttonSet_ >> i) & 1;
    // A gap between buttons but none after the last: with w 83 and s 6, three buttons take 89 * 2
    // + 83 = 261.
    const int rowWidth = (w + s) * (count - 1) + w;

    const std::wstring exactText = MessageDlgExactText();
    // The starting width for wrapping: the scaled 450 or half the screen, whichever is less.
    // Measuring then shrinks it to the widest line.
    RECT text{0, 0, std::min<LONG>(ScaleForLargeFont(450), ScreenWidth() / 2), 0};
    {
        // Measured where the label paints, on the screen: a memory DC may give the letters other widths.
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, Font().RequireHandle());
        const auto measure = [&](RECT& r) {
            constexpr UINT flags = DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK;
            if (exactText.empty())
                DrawTextA(dc, info.Text.c_str(), static_cast<int>(info.Text.size()), &r, flags);
            else
                DrawTextW(dc, exactText.c_str(), static_cast<int>(exactText.size()), &r, flags);
        };
        measure(text);
        // A letter's ink may reach a pixel or two past the advance the measuring counts: a label exactly as wide as
        // its longest line cuts that line's last letter. The label gets room past its widest line, at a width where
        // the lines still break as measured (a short word that would move up there is measured in first).
        const int slack = ScaleForLargeFont(4);
        // With a width of 200 and a slack of 4, the text is measured again at 204. A result of 200
        // or less means the lines did not widen, and the loop ends. If a word moved up and gave
        // 203, that becomes the new width and 207 is tried. Three rounds at most.
        for (int round = 0; round < 3; ++round) {
            RECT wider{0, 0, text.right + slack, 0};
            measure(wider);
            if (wider.right <= text.right) break;
            text = wider;
        }
        text.right += slack;
        // The form's font must be out of the screen DC before the DC is released.
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    int textWidth = text.right, textHeight = text.bottom;
    if (kKinds[kind].icon) {
        const int icon = GetSystemMetrics(SM_CXICON);
        textWidth += m + icon;
        // Only the left edge moves here; the margins are added once for all boxes further down.
        OffsetRect(&text, m + icon, 0);
        image_ = new TImage(this);
        image_->SetParent(this);
        image_->SetBounds(m, g, icon, icon);
        image_->Icon = LoadIconA(nullptr, kKinds[kind].icon);
        image_->Picture().GetBitmap()->SetSize(icon, icon);
        image_->SetTransparent(true);
        // A one-line message is lower than the icon, and without this the button row would rise
        // into it.
        textHeight = std::max(textHeight, icon);
    }
    OffsetRect(&text, m, g);
    // Three gaps: above the text, between text and buttons, and below the buttons. With a text
    // height of 32, h 23 and g 13 this gives 94, and the buttons run from 58 to 81.
    int clientHeight = textHeight + h + 3 * g;

    const bool okAlone = buttonSet_ == mbOK;
    int c = 0;
    if (optionalId_ != kMsgUnset) {
        c = ScaleForLargeFont(okAlone ? 180 : 110);
        checkBox_ = new TCheckBox(this);
        checkBox_->SetParent(this);
        checkBox_->SetCaption(okAlone ? kDontShowAgain : kDontAskAgain);
        checkBox_->SetBounds(m / 2, textHeight + 2 * g + h - 17, c, StdControlHeight());
        checkBox_->OnClick = [this](TObject* sender) { CheckBoxClick(sender); };
        // With OK alone there is no choice to explain, so the notes are not created and
        // CheckBoxClick has nothing to unfold.
        if (!okAlone) {
            bevel_ = new TBevel(this);
            bevel_->SetParent(this);
            bevel_->Hide();
            viewer_ = new TRichViewer(this);
            viewer_->SetParent(this);
            viewer_->Hide();
        }
    }
    const int checkWidth = checkBox_ ? c + 2 * m : 0;
    // The check box shares the button row, so the row needs room for both. With m 15, c 110 and
    // two buttons, 140 + 172 = 312 outweighs a text of 300, and the client width is 342.
    const int clientWidth = std::max(textWidth, checkWidth + rowWidth) + 2 * m;
    SetClientWidth(clientWidth);
    SetClientHeight(clientHeight);
    // Centring uses the outer size, so it must come after both client sizes are set.
    const TPoint32 origin = ScreenOrigin();
    SetBounds(origin.x + ScreenWidth() / 2 - Width() / 2, origin.y + ScreenHeight() / 2 - Height() / 2, Width(),
              Height());

    // A text the ANSI code page cannot hold shows exactly: the window is UTF-16.
    label_ = new TStaticText(this);
    label_->SetParent(this);
    label_->SetCaption(info.Text);
    label_->SetBounds(text.left, text.top, text.right - text.left, text.bottom - text.top);
    if (!exactText.empty()) label_->SetTextW(exactText);

    // The default: the caller's, else OK, Yes, Retry, Cancel. Escape: Cancel, else No, OK, Abort.
    int defaultIndex = info.DefaultButton;
    // A requested default that is not in the set is ignored, and the box chooses as if none was
    // given.
    if (defaultIndex == kMsgUnset || !((buttonSet_ >> defaultIndex) & 1)) {
        defaultIndex = -1;
        for (int i : {2, 0, 5, 3}) {
            if ((buttonSet_ >> i) & 1) {
                defaultIndex = i;
                break;
            }
        }
    }
    // With Abort, Retry and Ignore, Escape goes to Abort while the default is Retry. A set with
    // none of the four listed buttons gets no cancel button.
    int cancelIndex = -1;
    for (int i : {3, 1, 2, 4}) {
        if ((buttonSet_ >> i) & 1) {
            cancelIndex = i;
            break;
        }
    }
    int left = checkBox_ ? checkWidth + (clientWidth - checkWidth - rowWidth) / 4 : (clientWidth - rowWidth) / 2;
    const int rowTop = textHeight + 2 * g;
    std::vector<std::string> notes;
    const int last = info.LastButton;
    // The first pass places every button except LastButton, the second places only that one. With
    // 255 no index matches, so the second pass adds nothing.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kMsgButtonCount; ++i) {
            if (!((buttonSet_ >> i) & 1) || (pass == 0) == (i == last)) continue;
            auto* button = new TButton(this);
            button->SetParent(this);
            button->SetCaption(MsgDlgButtonCaption(i));
            button->SetModalResult(MsgDlgButtonResult(i));
            button->SetBounds(left, rowTop, w, h);
            button->SetTag(i);
            button->OnClick = [this](TObject* sender) { ButtonClick(sender); };
            left += w + s;
            if (i == defaultIndex) {
                button->SetDefault(true);
                SetActiveControl(button);
            }
            if (i == cancelIndex) button->SetCancel(true);
            // Cancel is left out of the notes because pressing it records no answer.
            if (button->ModalResult() != mrCancel && notes.size() < 5) {
                notes.push_back(StripAccelerators(MsgDlgButtonCaption(i)));
            }
            buttons_[i] = button;
        }
    }
    info.DefaultButton = kMsgUnset;
    info.LastButton = kMsgUnset;

    if (viewer_) {
        std::string list;
        if (notes.size() >= 2) {
            list = FillIn(kNoteLists[notes.size() - 2], notes);
        } else if (!notes.empty()) {
            list = "^b" + notes[0] + "^d";
        }
        viewer_->Margin = 4;
        viewer_->BackColor = kColorInfoBk;
        viewer_->TextColor = kColorInfoText;
        viewer_->FontSize = 8;
        viewer_->SetBounds(m / 2 + 2, clientHeight, clientWidth - m - 4, 10);
        viewer_->SetText(FillIn(kNotes, {list, list}));
        // The line count depends on the width and text, so the viewer gets a provisional height of
        // 10 first. The bevel is then drawn around the final size.
        viewer_->SetHeight(viewer_->LineCount() * viewer_->LineHeight() + 2 * 4);
        bevel_->SetBounds(viewer_->Left() - 2, viewer_->Top() - 2, viewer_->Width() + 4, viewer_->Height() + 4);
    }
}

// Escape presses the cancel button through the dialog key; the answer of that press is not recorded.
void TMessageDlgForm::Dispatch(TMessage& m) {
    if (m.msg == FM_DIALOGKEY) {
        // The previous key is put back afterwards, so a dialog key handled inside another does not
        // lose the outer one.
        const uintptr_t saved = dialogKey_;
        dialogKey_ = m.wParam;
        TForm::Dispatch(m);
        dialogKey_ = saved;
        return;
    }
    TForm::Dispatch(m);
}

// The notes unfold below the box while the check box is checked; the box stays within the work area.
void TMessageDlgForm::CheckBoxClick(TObject*) {
    if (!viewer_) return;
    if (checkBox_->Checked()) {
        SetClientHeight(viewer_->Top() + viewer_->Height() + ScaleForLargeFont(8));
        bevel_->Show();
        viewer_->Show();
    } else {
        // The viewer starts exactly where the folded client area ends, so its top is the folded
        // height.
        SetClientHeight(viewer_->Top());
        bevel_->Hide();
        viewer_->Hide();
    }
    const TRect work = GetWorkArea();
    // The box grows downwards. With a work area from 0 to 1040, a box at 700 that is 400 high
    // moves up to 640; one taller than the work area stays at its top.
    if (Top() + Height() > work.bottom) SetTop(std::max<int32_t>(work.top, work.bottom - Height()));
}

void TMessageDlgForm::ButtonClick(TObject* sender) {
    auto* button = static_cast<TButton*>(sender);
    const int index = button->Tag();
    const bool escaped = button->Cancel() && button->InDialogKey() && dialogKey_ == VK_ESCAPE;
    // Set before the early returns because ExecuteMessageDlg asks for it on every box, optional or
    // not.
    escaped_ = escaped;
    if (!checkBox_ || !checkBox_->Checked() || optionalId_ >= kOptionalMessageCount) return;
    if (index == kCancelIndex || escaped || index == kHelpIndex) return;
    // The high bit marks an answer as stored and the low bits hold the button index: No is kept as
    // 0x81. StoredOptionalAnswer reads the same layout.
    FrameworkSettings().optMsgs[optionalId_] = static_cast<uint8_t>(0x80 | index);
    if (buttonSet_ == mbOK) {
        TMessageDlgInfo& info = MessageDlgInfo();
        const uint8_t saved = info.OptionalMsgId;
        // The hint is a message box of its own and reads the same shared request. With the id
        // still set it would count as the optional message just disabled, so the id is cleared for
        // the call and put back after it.
        info.OptionalMsgId = kMsgUnset;
        MsgBoxInfo(kReenableHint);
        info.OptionalMsgId = saved;
    }
}
