// The conversion's layouts are the layout manager's, refreshed when a conversion starts, so a layout the user
// installed meanwhile is offered; the dialog lists the same layouts by the same indices.
#include "app/KeyboardLayoutSeams.h"

#include <windows.h>

#include "dialogs/KeyLayoutForm.h"
#include "editing/commands/ChangeCase.h"
#include "editing/text/InputLanguage.h"
#include "foundation/Seam.h"
#include "tools/KeyboardLayouts.h"

namespace {

HKL HandleOf(int index) {
    const TLayout* layout = LayoutManager().Layout(index);
    return layout ? static_cast<HKL>(layout->layout) : nullptr;
}

int LayoutCount() {
    LayoutManager().Refresh();
    return LayoutManager().Count();
}

int CurrentLayout() {
    return LayoutManager().CurrentIndex();
}

int LayoutOfLanguage(int32_t language) {
    return LayoutManager().IndexOfLanguage(language & 0xFFFF);
}

wchar_t ConvertKey(wchar_t ch, int from, int to) {
    return LayoutManager().KeyToWideChar(ch, from, to);
}

uint32_t LayoutId(int index) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(HandleOf(index)));
}

void ActivateLayout(int index) {
    if (HKL layout = HandleOf(index)) ActivateKeyboardLayout(layout, 0);
}

// A side left without a layout (only one is installed) converts nothing.
bool ConfirmLayouts(int& from, int& to) {
    int source = from, destination = to;
    if (!ChooseKeyboardLayouts(LayoutManager(), source, destination) || source < 0 || destination < 0) return false;
    from = source;
    to = destination;
    return true;
}

uint32_t KeyboardLocale() {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(TLayoutManager::GetCurrentLayout()) & 0xFFFF);
}

}  // namespace

void InstallKeyboardLayoutSeams() {
    Install<TKeyboardLayoutServices>(
        {LayoutCount, CurrentLayout, LayoutOfLanguage, ConvertKey, LayoutId, ActivateLayout, ConfirmLayouts});
    TInputLanguageServices languages = Answers<TInputLanguageServices>();
    languages.keyboardLocale = KeyboardLocale;
    Install<TInputLanguageServices>(languages);
}

void RemoveKeyboardLayoutSeams() {
    if (Answers<TKeyboardLayoutServices>().confirm == ConfirmLayouts) Install<TKeyboardLayoutServices>({});
    TInputLanguageServices languages = Answers<TInputLanguageServices>();
    if (languages.keyboardLocale == KeyboardLocale) languages.keyboardLocale = nullptr;
    Install<TInputLanguageServices>(languages);
}
