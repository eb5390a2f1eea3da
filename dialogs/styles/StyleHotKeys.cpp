// Styles are checked first because a style's key is the document's own; keys of the program (commands,
// parameterised commands, symbols) are taken over only with the user's yes, and the owner loses the key
// before the style gets it, so one key never runs two things.
#include "dialogs/styles/StyleHotKeys.h"

#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/Seam.h"

bool AcceptStyleHotKey(const TStyleList& styles, int32_t index, const TStyle& edited) {
    const int32_t key = edited.HotKey;
    if (key == 0) return true;
    const TStyleHotKeyServices& services = Answers<TStyleHotKeyServices>();
    const std::string text = services.keyText ? services.keyText(key) : std::to_string(key);
    if (services.isReserved && services.isReserved(key)) {
        MsgBoxInfo(Format("The \"%s\" hot key is reserved. Please choose another hot key.", {text}));
        return false;
    }
    for (int i = 0; i < styles.Count(); ++i) {
        if (i == index || styles.GetStyle(i)->HotKey != key) continue;
        MsgBoxInfo(Format("The \"%s\" hot key is already assigned to style \"%s\" in the style list.",
                          {text, styles.GetStyle(i)->DisplayName}));
        return false;
    }
    const std::string owner = services.keyOwner ? services.keyOwner(key) : std::string();
    if (owner.empty()) return true;
    const std::string question = Format(
        "The \"%s\" hot key is already assigned to the \"%s\" command.\rWould you like to reassign this hot key to "
        "style \"%s\"?",
        {text, owner, edited.DisplayName});
    if (MsgBox(question, mkConfirmation, mbYes | mbNo) != mrYes) return false;
    if (services.releaseKey) services.releaseKey(key);
    return true;
}
