// The word-frequency collection reached through the program's own start-up wiring: the unwanted words of the
// options, the cancel flag Esc sets, and the views that make a collection stale; Tools > Overused Words opens its
// window on the active document, which finds a repetition there and hides with Go To when a header is edited.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/CommandWiringStartup.h"
#include "app/DocDispatcher.h"
#include "app/OptionsHolder.h"
#include "app/Seams.h"
#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/navigate/GoToForm.h"
#include "dialogs/words/OverusedWordsForm.h"
#include "document/TextDocSupport.h"
#include "document/statistics/WordFrequencies.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/OverusedWordsData.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ValEdit.h"
#include "layout/view/ViewFeatures.h"
#include "tools/words/OverusedWordsServices.h"

namespace {

std::unique_ptr<TDoc> LongEnglishDoc() {
    auto doc = doctest::DocOf({"<22=1033>The house is red.{2}"});
    for (int i = 0; i < 60; ++i) {
        auto* par = new TPar(doc.get());
        doctest::Append(*par, "<22=1033>The house is big.{2}");
        doc->AppendPar(par);
    }
    return doc;
}

int IndexOfText(const TWordFrequencies& f, const std::string& text) {
    for (int i = 0; i < f.Count(); ++i)
        if (f.Text(i) == text) return i;
    return -1;
}

}  // namespace

TEST(OverusedWordsWiring, UnwantedWordsOfTheOptionsAreMarkedAndEscCancels) {
    TOverusedWords_LangData& english = OptionsHolder().GetOverusedWordsData(1033);
    const std::vector<std::string> kept = english.exclusions;
    english.exclusions = {"HOUSE"};
    InstallSeams();
    auto doc = LongEnglishDoc();
    ASSERT_TRUE(doc->CollectWordFrequencies());
    {
        const TWordFrequencies& f = *doc->WordFrequencies;
        const int house = IndexOfText(f, "house");
        const int red = IndexOfText(f, "red");
        ASSERT_GE(house, 0);
        ASSERT_GE(red, 0);
        EXPECT_EQ(f.Occurrences(house)->Ignored, 1);
        EXPECT_EQ(f.Occurrences(red)->Ignored, 0);
    }

    // Collapsing a heading or the like drops the collection; a new one runs, and Esc's flag stops it.
    ASSERT_NE(Answers<TViewFeatureServices>().dropWordFrequencies, nullptr);
    Answers<TViewFeatureServices>().dropWordFrequencies(*doc);
    EXPECT_EQ(doc->WordFrequencies, nullptr);
    CommandManager().Flags |= cfCancelRequested;
    EXPECT_FALSE(doc->CollectWordFrequencies());
    EXPECT_EQ(doc->WordFrequencies, nullptr);
    CommandManager().Flags &= ~cfCancelRequested;
    EXPECT_TRUE(doc->CollectWordFrequencies());

    RemoveSeams();
    english.exclusions = kept;
    EXPECT_EQ(Answers<TWordFrequencyServices>().ignoreList, nullptr);
    EXPECT_EQ(Answers<TViewFeatureServices>().dropWordFrequencies, nullptr);
}

TEST(OverusedWordsWiring, TheCommandOpensTheWindowThatFindsRepetitionsAndHidesWithGoTo) {
    TOptionsScope options;
    apptest::StartCommandWiring();
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdOverusedWords);
    ASSERT_NE(hook, nullptr);
    {
        auto doc = doctest::DocOf({"<22=1033>A red house and a red door.{2}"});
        SetActiveDoc(doc.get());
        EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdOverusedWords));
        hook(kCmdOverusedWords);
        ASSERT_TRUE(OverusedWordsFormExists());
        TOverusedWordsForm& form = OverusedWordsForm();
        EXPECT_TRUE(form.Visible());
        EXPECT_EQ(form.MinDistUpDnEdt->Value(), Options().misc.minDistance);
        TModalDriver::Click(form.NextBtn->Handle());
        ASSERT_EQ(doc->Selection->GetCount(), 2);
        EXPECT_EQ(doctest::TextOf(*doc, *doc->Selection->GetRange(0)), "red");

        // Editing a header hides both floating windows: the chain keeps Go To's answer.
        ShowGoToDialog();
        ASSERT_TRUE(GoToForm().Visible());
        Answers<THeaderFooterServices>().hideSearchWindows(*doc);
        EXPECT_FALSE(form.Visible());
        EXPECT_FALSE(GoToForm().Visible());

        // Browsing by repetition or overlong sentence goes through the window's own pages, quietly.
        ASSERT_NE(Answers<TOverusedBrowseServices>().browse, nullptr);
        doc->Select(0, 0, 0, 0);
        SetDocPos(0, 0, doc->CaretPos);
        CommandManager().Flags |= cfBrowsing;
        Answers<TOverusedBrowseServices>().browse(*doc, true, true);
        EXPECT_EQ(form.Page(), opSentences);
        EXPECT_FALSE(doc->HasSelection()) << "no sentence of 25 words";
        Answers<TOverusedBrowseServices>().browse(*doc, false, true);
        CommandManager().Flags &= ~cfBrowsing;
        EXPECT_EQ(form.Page(), opRepetitions);
        EXPECT_EQ(doc->Selection->GetCount(), 2);

        // The frequency list keeps its working memory while the window is open, not after it closes. The
        // program's documents are the dispatcher's; this one is visited in their place.
        static TDoc* visited = nullptr;
        visited = doc.get();
        TOverusedWordsFormServices services = Answers<TOverusedWordsFormServices>();
        ASSERT_NE(services.forEachDocument, nullptr) << "the program visits its documents";
        services.forEachDocument = [](void (*visit)(TDoc&, void*), void* context) { visit(*visited, context); };
        const TSeamScope<TOverusedWordsFormServices> documents(services);
        form.Show();
        form.SetPage(opFrequencies);
        ASSERT_NE(doc->WordFrequencies, nullptr);
        EXPECT_NE(doc->WordFrequencies->Scratch, nullptr);
        SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
        EXPECT_FALSE(form.Visible());
        ASSERT_NE(doc->WordFrequencies, nullptr) << "the collection itself stays for the next opening";
        EXPECT_EQ(doc->WordFrequencies->Scratch, nullptr);
        SetActiveDoc(nullptr);
    }
    RemoveSeams();
    EXPECT_EQ(Answers<TOverusedBrowseServices>().browse, nullptr);
    EXPECT_EQ(CommandHook(kCmdOverusedWords), nullptr);
    EXPECT_FALSE(OverusedWordsFormExists());
    EXPECT_EQ(Answers<THeaderFooterServices>().hideSearchWindows, nullptr);
    EXPECT_EQ(Answers<TOverusedWordsFormServices>().leaveHeaderFooter, nullptr);
}
