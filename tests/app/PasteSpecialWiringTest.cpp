// Edit > Paste Special through the program's own start-up wiring, on the real clipboard: the list offers the
// clipboard's formats in the table's order with the remembered one selected, the chosen format is what is pasted
// (plain text drops the bold of the rich text beside it) in one undo step, an empty clipboard offers nothing and
// disables OK, and a copy made while the dialog is open shows in its list at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "document/formatting/FormatOps.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "tools/clipboard/ClipboardTestSupport.h"

namespace {

using D = TModalDriver;
using namespace cliptest;

struct TListSeen {
    std::vector<std::string> items;
    int selected = -2;
    bool okEnabled = false;
};

D::TStep ReadList(TListSeen& seen) {
    return [&seen](HWND d) {
        HWND list = D::Control(d, "FmtLstBx");
        seen.items.clear();
        const auto count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[128] = {};
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            seen.items.push_back(text);
        }
        seen.selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
        seen.okEnabled = IsWindowEnabled(D::ChildWithText(d, "OK")) != FALSE;
    };
}

D::TStep SelectItem(int item) {
    return [item](HWND d) {
        HWND list = D::Control(d, "FmtLstBx");
        SendMessageA(list, LB_SETCURSEL, item, 0);
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    };
}

class PasteSpecialWiringTest : public ClipboardFixture {
protected:
    void SetUp() override {
        ClipboardFixture::SetUp();
        InstallSeams();
        doc = FromRtf("{\\rtf1\\ansi Hello world.\\par}");
        doc->SetStateFlag(sfHeadless, false);  // headless documents keep no undo list
        Place(*doc, 0, 6);
        SetActiveDoc(doc.get());
    }
    void TearDown() override {
        SetActiveDoc(nullptr);
        doc.reset();
        RemoveSeams();
        ClipboardFixture::TearDown();
    }
    void RunPasteSpecial(std::vector<D::TStep> steps) {
        const TCommandHook hook = CommandHook(kCmdPasteSpecial);
        ASSERT_NE(nullptr, hook);
        D driver("Paste Special", std::move(steps));
        hook(kCmdPasteSpecial);
        EXPECT_TRUE(driver.Finished());
    }
    int32_t Bold(int32_t chr) {
        TCharFormatRec format;
        doc->GetCharFormatInPar(0, chr + 1, format);
        return format[cpBold];
    }
    TOptionsScope options_;
    std::unique_ptr<TDoc> doc;
};

}  // namespace

TEST_F(PasteSpecialWiringTest, TheChosenFormatIsPastedInOneStep) {
    ASSERT_TRUE(Put({{cfRichText, Zero("{\\rtf1\\ansi\\b Zebra }")}, {CF_UNICODETEXT, Wide(L"Zebra ")}}));
    Options().internal.pasteSpecFmt = static_cast<int32_t>(cfRichText);
    TListSeen seen;
    const int32_t steps = doc->UndoHistory().Count();
    RunPasteSpecial({ReadList(seen), SelectItem(1), D::ClickOn("OK")});
    // The system offers the 8-bit text of any Unicode text as well.
    EXPECT_EQ(std::vector<std::string>({"Plain Text", "Plain UNICODE Text", "Rich Text Format"}), seen.items);
    EXPECT_EQ(2, seen.selected);
    EXPECT_TRUE(seen.okEnabled);
    EXPECT_EQ(std::vector<std::wstring>({L"Hello Zebra world."}), Texts(*doc));
    EXPECT_NE(1, Bold(6));
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    EXPECT_EQ(static_cast<int32_t>(CF_UNICODETEXT), Options().internal.pasteSpecFmt);

    // The remembered format is now the plain text; rich text pasted keeps its bold.
    RunPasteSpecial({ReadList(seen), SelectItem(2), D::ClickOn("OK")});
    EXPECT_EQ(1, seen.selected);
    EXPECT_EQ(std::vector<std::wstring>({L"Hello Zebra Zebra world."}), Texts(*doc));
    EXPECT_NE(1, Bold(6));
    EXPECT_EQ(1, Bold(12));
}

TEST_F(PasteSpecialWiringTest, CancelPastesNothing) {
    ASSERT_TRUE(Put({{CF_UNICODETEXT, Wide(L"Zebra ")}}));
    RunPasteSpecial({D::ClickOn("Cancel")});
    EXPECT_EQ(std::vector<std::wstring>({L"Hello world."}), Texts(*doc));
}

TEST_F(PasteSpecialWiringTest, AnEmptyClipboardOffersNothingUntilACopyArrives) {
    ASSERT_TRUE(Put({}));
    TListSeen empty, filled;
    RunPasteSpecial({ReadList(empty),
                     [this](HWND) { Put({{CF_UNICODETEXT, Wide(L"Zebra ")}}); },
                     ReadList(filled), D::ClickOn("OK")});
    EXPECT_TRUE(empty.items.empty());
    EXPECT_FALSE(empty.okEnabled);
    EXPECT_EQ(std::vector<std::string>({"Plain Text", "Plain UNICODE Text"}), filled.items);
    EXPECT_TRUE(filled.okEnabled);
    EXPECT_EQ(std::vector<std::wstring>({L"Hello Zebra world."}), Texts(*doc));
}
