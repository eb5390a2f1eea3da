// The Table Of Contents dialog: its enabled states, the look a format template's styles give, the templates it
// offers, its preview (a real table in a scratch document) and its range check, driven with real messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/TOCForm.h"
#include "document/Doc.h"
#include "formats/DocOpen.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/OptionGroups.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Utf16Controls.h"
#include "graphics/Bitmap.h"
#include "graphics/GraphicsTestSupport.h"

namespace tocformtest {

namespace {

using D = TModalDriver;

std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

// A document read from RTF text.
std::unique_ptr<TDoc> RtfDoc(const std::string& rtf) {
    auto doc = std::make_unique<TDoc>(true);
    TDocOpeningOptions open;
    open.Source = 1;
    open.FormatId = ffRtf;
    open.Memory = reinterpret_cast<const uint8_t*>(rtf.data());
    open.MemoryLength = static_cast<int32_t>(rtf.size());
    EXPECT_TRUE(doc->Open(open));
    return doc;
}

// A template whose "toc 1" and "toc 2" styles carry right tab stops with the two leaders ("" for no stop).
std::string TocStylesRtf(const std::string& leader1, const std::string& leader2) {
    auto style = [](int s, const std::string& leader, int level) {
        const std::string tabs = leader.empty() ? "" : "\\tqr" + leader + "\\tx8000";
        return "{\\s" + std::to_string(s) + tabs + " toc " + std::to_string(level) + ";}";
    };
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}" + style(20, leader1, 1) +
           style(21, leader2, 2) + "}\\pard Text\\par}";
}

// Pixels darker than gray: text, not the page or the desk around it.
int DarkPixels(TBitmap& bitmap) {
    int dark = 0;
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        for (int x = 0; x < bitmap.GetWidth(); ++x) {
            const uint32_t c = PixelOf(bitmap, x, y);
            if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 160) ++dark;
        }
    return dark;
}

std::unique_ptr<TTOCForm> OpenedForm(const TGenerateTOC_Options& options, const TTocTemplates& templates = {}) {
    RegisterTocFormClasses();
    std::unique_ptr<TTOCForm> form(NewForm<TTOCForm>(nullptr));
    form->Open(options, nullptr, templates);
    return form;
}

}  // namespace

// Page numbers off disables both the alignment box and the leader; right alignment off disables the leader only.
TEST(TOCForm, PageNumbersAndRightAlignmentGovernWhatIsEnabled) {
    auto form = OpenedForm(TGenerateTOC_Options{.PageNum = 1, .RightAlign = 1, .TabLeader = 1, .ShowTitle = 1});
    EXPECT_TRUE(form->RightAlignChkBx->Enabled());
    EXPECT_TRUE(form->LeaderCmbBx->Enabled());
    form->RightAlignChkBx->SetChecked(false);
    EXPECT_EQ(form->Rec.RightAlign, 0);
    EXPECT_TRUE(form->RightAlignChkBx->Enabled());
    EXPECT_FALSE(form->LeaderCmbBx->Enabled());
    form->RightAlignChkBx->SetChecked(true);
    form->PageNumChkBx->SetChecked(false);
    EXPECT_EQ(form->Rec.PageNum, 0);
    EXPECT_FALSE(form->RightAlignChkBx->Enabled());
    EXPECT_FALSE(form->LeaderCmbBx->Enabled());
    form->ShowTitleChkBx->SetChecked(false);
    EXPECT_FALSE(form->TitleEdt->Enabled());
}

TEST(TOCForm, TemplateStylesGiveAlignmentAndLeader) {
    const struct {
        const char* name;
        std::string leader1, leader2;
        bool any;
        uint8_t rightAlign, leader;
    } cases[] = {
        {"same leaders", "\\tldot", "\\tldot", true, 1, 1},
        {"different leaders", "\\tldot", "\\tlhyph", true, 1, kTocLeaderMixed},
        {"one style without stops", "\\tlul", "", true, 0, 3},
        {"no stops at all", "", "", false, 0, 2},
    };
    for (const auto& c : cases) {
        auto doc = RtfDoc(TocStylesRtf(c.leader1, c.leader2));
        uint8_t rightAlign = 9, leader = 2;
        EXPECT_EQ(TocLookOfStyles(*doc, rightAlign, leader), c.any) << c.name;
        EXPECT_EQ(rightAlign, c.rightAlign) << c.name;
        EXPECT_EQ(leader, c.leader) << c.name;
    }
}

// Only templates with a "TOC 1" style are offered, sorted; every document looked at is given back.
TEST(TOCForm, OnlyTemplatesWithTocStylesAreOffered) {
    std::map<std::string, std::unique_ptr<TDoc>> docs;
    docs["Zeta.rtf"] = RtfDoc(TocStylesRtf("\\tldot", "\\tlhyph"));
    docs["plain\\Alpha.rtf"] = RtfDoc(TocStylesRtf("\\tldot", "\\tldot"));
    docs["NoToc.rtf"] = RtfDoc("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Text\\par}");
    int released = 0;
    TTocTemplates templates;
    templates.list = [] { return std::vector<std::string>{"Zeta.rtf", "NoToc.rtf", "plain\\Alpha.rtf"}; };
    templates.document = [&](const std::string& name) { return docs[name].get(); };
    templates.release = [&](TDoc*) { ++released; };
    EXPECT_EQ(UsableTocTemplates(templates), (std::vector<std::string>{"plain\\Alpha.rtf", "Zeta.rtf"}));
    EXPECT_EQ(released, 3);

    auto form = OpenedForm(TGenerateTOC_Options{.RightAlign = 1, .TabLeader = 1, .Template = "gone.rtf"}, templates);
    EXPECT_EQ(form->Rec.Template, "") << "a remembered template that is not offered is cleared";
    ASSERT_EQ(form->FormatCmbBx->Items().Count(), 3);
    EXPECT_EQ(form->FormatCmbBx->Items().Get(0), "This document");
    EXPECT_EQ(form->FormatCmbBx->Items().Get(1), "Alpha.rtf");
    form->FormatCmbBx->SetItemIndex(2);
    form->ControlChange(form->FormatCmbBx);
    EXPECT_EQ(form->Rec.Template, "Zeta.rtf");
    EXPECT_EQ(form->Rec.TabLeader, kTocLeaderMixed);
    EXPECT_EQ(form->LeaderCmbBx->GetItemIndex(), -1) << "disagreeing styles leave the leader unselected";
}

// The preview is a table built from nine sample headings: as many entries as levels asked for, plus the title.
TEST(TOCForm, PreviewListsAsManyLevelsAsAsked) {
    const struct {
        int32_t levels;
        uint8_t title;
        int32_t paragraphs;
    } cases[] = {{3, 0, 3}, {3, 1, 4}, {9, 0, 9}, {1, 1, 2}};
    for (const auto& c : cases) {
        TBitmap bitmap;
        bitmap.SetSize(200, 300);
        TGenerateTOC_Options options{.ShowTitle = c.title, .Levels = c.levels};
        EXPECT_EQ(PaintTocPreview(options, nullptr, bitmap), c.paragraphs) << c.levels << " " << int(c.title);
        EXPECT_GT(DarkPixels(bitmap), 50) << "the entries are painted";
    }
}

// Cancel leaves the caller's options as they were after several previews; a level out of range keeps the dialog
// open with the edit's message; OK gives the choices back.
TEST(TOCForm, CancelKeepsTheOptionsAndOkChecksTheLevels) {
    TSeamScope<TAskUserServices> boxes({&RecordBox});
    gBoxes.clear();
    TGenerateTOC_Options options{.Levels = 3};
    {
        D driver("Table Of Contents", {D::TypeInto("LevelUpDnEdt", "5"),
                                       [](HWND d) { D::Click(D::Control(d, "PageNumChkBx")); },
                                       [](HWND d) { D::PressEscape(d); }});
        EXPECT_FALSE(ShowTOCDialog(options, nullptr, {}));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(options.Levels, 3);
    EXPECT_EQ(options.PageNum, 1);
    bool stillOpen = false;
    {
        D driver("Table Of Contents",
                 {D::TypeInto("LevelUpDnEdt", "12"), D::ClickOn("OK"),
                  [&](HWND d) { stillOpen = IsWindowVisible(d) != FALSE; }, D::TypeInto("LevelUpDnEdt", "5"),
                  D::ClickOn("OK")});
        EXPECT_TRUE(ShowTOCDialog(options, nullptr, {}));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(stillOpen);
    ASSERT_FALSE(gBoxes.empty());
    EXPECT_EQ(gBoxes[0], "The number must be between 1 and 9.");
    EXPECT_EQ(options.Levels, 5);
}

TEST(TOCForm, RememberedSettingsRoundTrip) {
    TTocDialogOptions settings;
    settings.tabLeader = -1;
    settings.levels = 12;
    settings.titleW = L"Inhalt";
    const TGenerateTOC_Options options = TocOptionsFromSettings(settings);
    EXPECT_EQ(options.TabLeader, kTocLeaderMixed);
    EXPECT_EQ(options.Levels, 9);
    EXPECT_EQ(options.TitleW, L"Inhalt");
    TTocDialogOptions back;
    TocOptionsToSettings(options, back);
    EXPECT_EQ(back.tabLeader, -1);
    EXPECT_EQ(back.levels, 9);
}

}  // namespace tocformtest
