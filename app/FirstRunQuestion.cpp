// The first-run question of the main window's end of start-up.
#include "app/FirstRunQuestion.h"

#include <string>

#include "dialogs/personalize/PersonalizeForm.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/msgbox/MessageBox.h"

namespace {

constexpr const char* kQuestion =
    "Thanks for installing Velmoran Word Processor.\r\rYou might want to set up Velmoran right away to suit your "
    "own tastes. This will take only a couple of minutes.\r";
constexpr const char* kLaterText =
    "You can always personalize Velmoran to your liking through the \"View\" and \"Tools\" commands of the main "
    "menu at the top of the Velmoran window. You can also right-click various GUI elements for additional "
    "settings.";
constexpr int kYesButton = 0, kNoButton = 1;  // bit indices of the button set

// The question's own captions on double-width buttons, put back on every way out.
class TWideYesNo {
public:
    // The old captions are copied before they are overwritten, because the assignments below
    // change the caption table itself.
    TWideYesNo() : yes_(MsgDlgButtonCaption(kYesButton)), no_(MsgDlgButtonCaption(kNoButton)) {
        MsgDlgButtonCaption(kYesButton) = "Yes, let's do it right now";
        MsgDlgButtonCaption(kNoButton) = "No, I will do it later";
        WideMsgButtons = 1;
    }
    ~TWideYesNo() {
        MsgDlgButtonCaption(kYesButton) = yes_;
        MsgDlgButtonCaption(kNoButton) = no_;
        WideMsgButtons = 0;
    }
    // A copy would put the captions back a second time when it is destroyed, so copying is
    // forbidden.
    TWideYesNo(const TWideYesNo&) = delete;
    TWideYesNo& operator=(const TWideYesNo&) = delete;

private:
    std::string yes_, no_;
};

}  // namespace

// settingsRead is tested first, so a run count of 0 left by unread options doesn't count as a
// first run. With settings read, a run count of 12 and flags 0x4 still ask, while 12 and 0x3
// don't.
bool FirstRunQuestionDue(const TOptions& options, bool settingsRead) {
    return settingsRead && (options.internal.runCount == 0 || (options.internal.flags & kOfferWizardFlag) != 0);
}

void OfferPersonalization() {
    // Cleared before the box opens, so one request asks once whatever the answer is; the other
    // flag bits stay.
    Options().internal.flags &= ~kOfferWizardFlag;
    int answer = mrNo;
    {
        // The block ends the captions' life right after the answer, so neither the wizard nor the
        // closing message shows them.
        const TWideYesNo captions;
        answer = MsgBox(kQuestion, mkConfirmation, mbYes | mbNo);
    }
    // Any result other than Yes gets the hint.
    if (answer == mrYes)
        RunPersonalizeWizard(true);
    else
        MsgBox(kLaterText, mkInformation, mbOK);
}
