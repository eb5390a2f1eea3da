// The interface colour as the start-up wires it: the picker works on the current toolbar layout's colour, a dark
// preset chosen there rebuilds the bars in the dark look, and the colour is stored with the layout and read back.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>

#include "StartedProgram.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/Startup.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/bars/BarColors.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/colors/GUIColorPal.h"
#include "document/Doc.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/App.h"
#include "framework/themes/ToolbarLook.h"

namespace {

// Refresh drops the command context before UpdateUI, so the update answers for the document just
// opened and not for the state before it.
class InterfaceColorWiringTest : public apptest::TStartedProgram {
protected:
    void Refresh() {
        InvalidateCommandContext();
        form_->UpdateUI();
    }
};

TEST_F(InterfaceColorWiringTest, ADarkPresetRebuildsTheBarsDarkAndIsStoredWithTheLayout) {
    ASSERT_NE(OpenRtf("colour.rtf", "{\\rtf1\\ansi Alpha\\par}"), nullptr);
    Refresh();
    // A reference into the manager's settings, so the checks below see what the picker writes
    // without asking for the layout again.
    TToolbarSettings& layout = ToolbarManager().CurrentSettings();
    // A failed ASSERT returns from the test at once; the destructor brings the default layout back
    // on that path too.
    struct TReset {
        ~TReset() { ToolbarManager().CurrentSettings().ResetToDefaults(); }
    } reset;
    const uint32_t before = layout.BackgroundColor;
    ASSERT_NE(Answers<TGUIColorServices>().color, nullptr);
    // Addresses are compared, not values: a copy holding an equal colour would fail here.
    EXPECT_EQ(Answers<TGUIColorServices>().color(), &layout.BackgroundColor);
    EXPECT_FALSE(CurrentToolbarLook().dark);

    // Red and blue are both 0x20, so the value reads the same in either byte order.
    constexpr uint32_t kDarkGreen = 0x204020;
    {
        auto* pal = new TGUIColorPal(form_);
        TColPaintBox* box = nullptr;
        // The preset is found by the colour in its Tag, so the order of the boxes may change.
        for (TColPaintBox* b : pal->DarkBoxes)
            if (static_cast<uint32_t>(b->Tag()) == kDarkGreen) box = b;
        ASSERT_NE(box, nullptr);
        box->Click();
        // No messages are pumped between the click and the delete, so the tick is given by hand.
        pal->Tick(GetTickCount());
        delete pal;
    }
    EXPECT_EQ(layout.BackgroundColor, kDarkGreen);
    EXPECT_TRUE(layout.Customized);
    EXPECT_TRUE(CurrentToolbarLook().dark);
    EXPECT_EQ(CommandBarColor(), BarColorOf(kDarkGreen));
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->Visible());

    // Stored in an ini file and read back by a fresh load.
    const std::string path = folder_ + "layout.ini";
    {
        // Writer and reader each have their own block: the writer is destroyed before the same
        // path is opened for reading.
        TIniFile writer(path, true);
        writer.SetRoot("\\Software\\Velmoran Test");
        writer.OpenKey("Internal");
        ToolbarManager().SaveLayouts(writer);
    }
    // With the old colour back in place, the last check can pass only if LoadLayouts brings the
    // dark green from the file.
    layout.BackgroundColor = before;
    {
        TIniFile reader(path, false);
        reader.SetRoot("\\Software\\Velmoran Test");
        reader.OpenKey("Internal");
        ToolbarManager().LoadLayouts(reader);
    }
    EXPECT_EQ(ToolbarManager().CurrentSettings().BackgroundColor, kDarkGreen);
}

}  // namespace
