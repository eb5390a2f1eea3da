// "&Clear" chosen from a formatting dialog's pop-up menu as if it had been opened on the named control: the
// menu is the control's own context menu and its one item is clicked (the menu's own loop is not entered).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "dialogs/format/FormatDlgForm.h"
#include "dialogs/format/ModalDriver.h"
#include "framework/menus/Menu.h"

inline TModalDriver::TStep ClearOn(std::string control) {
    return [control](HWND d) {
        auto* form = dynamic_cast<TFormatDlgForm*>(FindControl(d));
        ASSERT_NE(form, nullptr);
        auto* target = dynamic_cast<TControl*>(form->FindOwnedByName(control));
        ASSERT_NE(target, nullptr) << control;
        ASSERT_NE(form->UndefMenu, nullptr) << "no \"&Clear\" menu";
        ASSERT_EQ(target->PopupMenu(), form->UndefMenu) << control << " has no \"&Clear\" menu";
        ASSERT_EQ(form->UndefMenu->Items()->GetCount(), 1);
        TMenuItem* item = form->UndefMenu->Items()->GetItem(0);
        EXPECT_EQ(item->Caption(), "&Clear");
        form->UndefMenu->SetPopupComponent(target);
        item->Click();
    };
}
