// Not a benchmark: shows a form with a list box, a check list box, a UTF-16 list box, a combo box with
// its list dropped, a UTF-16 combo box, a scroll bar and a key-combination edit for a few seconds, so that they can be looked
// at or captured (./scripts/bench.sh lists-snapshot).
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "Bench.h"
#include "foundation/strings/StringList.h"
#include "framework/application/App.h"
#include "framework/forms/Form.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/HotKey.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/ScrollBar.h"
#include "framework/controls/Utf16Controls.h"

namespace {

// Shows one modal form full of list controls and lets two timers drive it: the first drops the
// combo box's list, the second ends the modal loop. The timer callbacks get no context pointer, so
// the form and the combo box reach them through two globals, set before the timers start and
// cleared after ShowModal returns. The form sits in an inner scope so that it is destroyed before
// the application object is deleted.
TForm* gForm = nullptr;
TComboBox* gCombo = nullptr;

void CALLBACK DropCombo(HWND, UINT, UINT_PTR id, DWORD) {
    // A timer made by SetTimer keeps firing until it is killed, so the callback ends it on its
    // first tick, by the id the system chose.
    KillTimer(nullptr, id);
    if (gCombo) gCombo->SetDroppedDown(true);
}

void CALLBACK CloseForm(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (gForm) gForm->SetModalResult(2);
}

// The form serves as both constructor argument and parent. Callers get a plain pointer, and
// nothing here deletes the controls.
template <class T>
T* Place(TForm* form, int left, int top, int width, int height) {
    auto* c = new T(form);
    c->SetParent(form);
    c->SetBounds(left, top, width, height);
    return c;
}

void RunListControlsSnapshot() {
    int millis = 4000;
    // A value under 400 closes the form before the combo box's list drops; text that is no number
    // gives 0.
    if (const char* ms = getenv("VELMORAN_SNAPSHOT_MS")) millis = atoi(ms);
    TApp* app = new TApp();
    {
        TForm form(nullptr);
        gForm = &form;
        form.SetBounds(40, 40, 560, 360);
        form.SetCaption("Lists");
        auto* list = Place<TListBox>(&form, 10, 10, 160, 120);
        for (const char* s : {"Apples", "Pears", "Plums", "Cherries", "Quinces", "Damsons", "Medlars", "Figs"})
            list->Items().Add(s);
        list->SetItemIndex(2);
        auto* checks = Place<TCheckListBox>(&form, 180, 10, 160, 120);
        for (const char* s : {"Bold", "Italic", "Underline", "Small caps"}) checks->Items().Add(s);
        checks->SetChecked(0, cbsChecked);
        checks->SetChecked(2, cbsGrayed);
        auto* wide = Place<TListBoxW>(&form, 350, 10, 180, 120);
        TWideStringList w;
        w.Add(L"\u0391\u03BB\u03C6\u03B1 \u03B2\u03AE\u03C4\u03B1");
        w.Add(L"\u0421\u043F\u0438\u0441\u043E\u043A");
        w.Add(L"\u0141\u00F3d\u017A");
        wide->SetItemsW(w);
        auto* bar = Place<TScrollBar>(&form, 10, 140, 330, 17);
        bar->SetPosition(40);
        auto* hotKey = Place<THotKey>(&form, 350, 140, 180, 21);
        hotKey->SetHotKey(0x7404);
        auto* wideCombo = Place<TComboBoxW>(&form, 350, 175, 180, 25);
        TWideStringList comboItems;
        comboItems.Add(L"\u0416\u0443\u0440\u043D\u0430\u043B");
        comboItems.Add(L"\u03A9\u03BC\u03AD\u03B3\u03B1");
        wideCombo->SetItemsW(comboItems);
        wideCombo->SetTextW(L"\u0394\u03AD\u03BB\u03C4\u03B1 \u0416");
        auto* wideEdit = Place<TEditW>(&form, 350, 210, 180, 25);
        wideEdit->SetTextW(L"\u041F\u0440\u0438\u0432\u0435\u0442 \u03BA\u03CC\u03C3\u03BC\u03B5");
        gCombo = Place<TComboBox>(&form, 10, 170, 120, 25);
        // The captions are made too long for the 120-pixel box, so that the dropped width printed
        // at the end can differ from it.
        for (int i = 0; i < 31; ++i) gCombo->Items().Add("A combo item wider than its box " + std::to_string(i));
        gCombo->SetItemIndex(3);
        // ShowModal blocks, so the drop has to come from inside its message loop, once the form is
        // up.
        SetTimer(nullptr, 0, 400, DropCombo);
        SetTimer(nullptr, 0, static_cast<UINT>(millis), CloseForm);
        form.ShowModal();
        std::printf("  dropped width %d\n", gCombo->DroppedWidth());
        gCombo = nullptr;
        gForm = nullptr;
    }
    delete app;
}

}  // namespace

static TBenchRegistration gListControlsSnapshot("lists-snapshot", RunListControlsSnapshot, true);
