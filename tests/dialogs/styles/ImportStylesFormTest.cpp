// The import dialog from its resource over a stand-in dispatcher: the entries it offers and the one it selects
// first, OK refused with nothing chosen, the chosen styles copied into the working list with one copy of a
// shared list definition, and Cancel or an unreadable source importing nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StyleTestSupport.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/styles/ImportStylesForm.h"
#include "dialogs/styles/StyleListEdit.h"
#include "document/lists/AutoList.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"

namespace importstylesformtest {

namespace {

using D = TModalDriver;

const char kDestination[] = "C:\\Docs\\dest.rtf";
const char kSource[] = "C:\\Docs\\source.rtf";
const char kBroken[] = "C:\\Docs\\broken.rtf";
const char kLetter[] = "C:\\Tmpl\\Sub\\Letter.rtf";

std::vector<std::string> gBoxes;
std::vector<std::string> gAsked;  // names the dialog asked the dispatcher for
std::vector<TDoc*> gReleased;
std::map<std::string, TDoc*> gDocs;  // the readable sources by the name the dispatcher takes

// Questions are answered No: a same-named style is kept, not replaced.
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrNo;
}

TImportStylesServices StandIn() {
    TImportStylesServices s;
    s.listSources = [] {
        return std::vector<std::string>{"C:\\Tmpl\\Normal.rtf", kLetter, kSource, kDestination, kBroken};
    };
    s.templatesFolder = [] { return std::string("C:\\Tmpl\\"); };
    s.sourceDoc = [](const std::string& name) -> TDoc* {
        gAsked.push_back(name);
        const auto found = gDocs.find(name);
        return found == gDocs.end() ? nullptr : found->second;
    };
    s.releaseDoc = [](TDoc* doc) { gReleased.push_back(doc); };
    return s;
}

// A document whose styles "Steps" and "Sub steps" share one list definition.
void AddStyles(TDoc& doc, std::initializer_list<const char*> names, bool sharedList) {
    TStyleList& styles = doc.GetStyles();
    TAutoList* list = nullptr;
    if (sharedList) {
        list = new TAutoList;
        doc.AutoLists.Add(list);
    }
    for (const char* name : names) {
        auto* style = new TStyle(&styles);
        style->Name = style->DisplayName = name;
        const int index = styles.AddStyle(style);
        style->Base = index == 0 ? -1 : 0;
        style->Next = index;
        if (list && index > 0) {
            style->ParFormat.AutoList = static_cast<int32_t>(list->Handle());
            style->ParFormat.ListLevel = static_cast<int8_t>(index - 1);
        }
    }
}

std::vector<std::string> Items(HWND list) {
    std::vector<std::string> out;
    const LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[256] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.emplace_back(text);
    }
    return out;
}

std::string SelectedItem(HWND list) {
    const LRESULT i = SendMessageA(list, LB_GETCURSEL, 0, 0);
    const std::vector<std::string> items = Items(list);
    return i >= 0 && i < static_cast<LRESULT>(items.size()) ? items[static_cast<size_t>(i)] : std::string();
}

// Selects the styles of those names in the multiple-selection list, as clicks with Ctrl would.
D::TStep SelectStyles(std::vector<std::string> names) {
    return [names](HWND d) {
        HWND list = D::Control(d, "StyleLstBx");
        for (const std::string& name : names) {
            const LRESULT i =
                SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
            SendMessageA(list, LB_SETSEL, TRUE, i);
        }
    };
}

class ImportStylesFormTest : public styletest::StyleFamilyFixture {
protected:
    void SetUp() override {
        StyleFamilyFixture::SetUp();
        doc->FileName = kDestination;
        AddStyles(source_, {"Normal", "Steps", "Sub steps", "Aside"}, true);
        AddStyles(letter_, {"Normal", "Letterhead"}, false);
        gDocs = {{kSource, &source_}, {"Sub\\Letter.rtf", &letter_}};
        gBoxes.clear();
        gAsked.clear();
        gReleased.clear();
    }
    void TearDown() override {
        gDocs.clear();
        StyleFamilyFixture::TearDown();
    }
    TDoc source_{true};
    TDoc letter_{true};
    TSeamScope<TAskUserServices> boxes_{{&RecordBox}};
    TSeamScope<TImportStylesServices> dispatcher_{StandIn()};
    TOptionsScope options_;
};

}  // namespace

// The destination's own file is not offered; templates are named relative to their folder, documents by file
// name; the remembered file is selected when it is offered, else the first entry.
TEST_F(ImportStylesFormTest, EntriesAndTheFirstSelection) {
    const std::vector<std::string> entries{"Document \"broken.rtf\"", "Document \"source.rtf\"",
                                           "Template \"Normal.rtf\"", "Template \"Sub\\Letter.rtf\""};
    struct Case {
        std::string remembered;
        std::string selected;
        std::vector<std::string> styles;
    };
    const Case cases[] = {
        {kSource, "Document \"source.rtf\"", {"Aside", "Normal", "Steps", "Sub steps"}},
        {kLetter, "Template \"Sub\\Letter.rtf\"", {"Letterhead", "Normal"}},
        {"C:\\Gone\\old.rtf", "Document \"broken.rtf\"", {}},  // not a candidate: the first, which cannot be read
        {kDestination, "Document \"broken.rtf\"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered);
        Options().internal.importStylesLastUsedFile = c.remembered;
        std::vector<std::string> shown, styles;
        std::string selected;
        D driver("Import Styles", {[&](HWND d) {
                                       shown = Items(D::Control(d, "DocLstBx"));
                                       selected = SelectedItem(D::Control(d, "DocLstBx"));
                                       styles = Items(D::Control(d, "StyleLstBx"));
                                   },
                                   D::ClickOn("Cancel")});
        TImportStylesInfo info(nullptr);
        TDoc* source = nullptr;
        EXPECT_FALSE(ShowImportStylesDialog(*doc, info, source));
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(shown, entries);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(styles, c.styles);
        EXPECT_EQ(source, nullptr);
        EXPECT_EQ(info.Requested.Count(), 0);
        EXPECT_EQ(Options().internal.importStylesLastUsedFile, c.remembered);  // Cancel stores nothing
    }
    // The template was asked for by its name under the templates folder, the document by its full path.
    EXPECT_NE(std::find(gAsked.begin(), gAsked.end(), "Sub\\Letter.rtf"), gAsked.end());
    EXPECT_NE(std::find(gAsked.begin(), gAsked.end(), kSource), gAsked.end());
}

// OK with nothing chosen is refused and the dialog stays; then two styles sharing a list definition are
// imported with one copy of it (the same-named base kept after the question), the file is remembered and the
// source released.
TEST_F(ImportStylesFormTest, OkNeedsAChoiceThenImportsWithOneCopyOfASharedList) {
    Options().internal.importStylesLastUsedFile = kSource;
    const int listsBefore = doc->AutoLists.Count();
    TStyleListEdit edit(*doc, -1);
    D driver("Import Styles", {D::ClickOn("OK"), SelectStyles({"Steps", "Sub steps"}), D::ClickOn("OK")});
    int32_t first = -1;
    ASSERT_TRUE(ImportStylesInto(edit, first));
    EXPECT_TRUE(driver.Finished());
    // The base the imported styles need is asked about: the destination has its own Normal.
    EXPECT_EQ(gBoxes, (std::vector<std::string>{"Please select the styles to be imported.",
                                                 "Replace style \"Normal\" in destination style list with "
                                                 "corresponding style from source style list?"}));
    const TStyleList& styles = edit.Styles();
    ASSERT_EQ(styles.Count(), 7);
    EXPECT_EQ(styles.DisplayNameOf(first), "Steps");
    EXPECT_EQ(edit.SourceOf(first), -1);
    // The one copy waits in the record with the styles: the document gains it only with the change.
    EXPECT_EQ(doc->AutoLists.Count(), listsBefore);
    ASSERT_NE(edit.Record().AddedLists, nullptr);
    ASSERT_EQ(edit.Record().AddedLists->Count(), 1);
    const auto handle = static_cast<int32_t>(static_cast<TAutoList*>((*edit.Record().AddedLists)[0])->Handle());
    EXPECT_EQ(styles.GetStyle(styles.IndexOfName("Steps"))->ParFormat.AutoList, handle);
    EXPECT_EQ(styles.GetStyle(styles.IndexOfName("Sub steps"))->ParFormat.AutoList, handle);
    EXPECT_LT(styles.IndexOfName("Aside"), 0);
    EXPECT_EQ(Options().internal.importStylesLastUsedFile, kSource);
    EXPECT_EQ(gReleased, std::vector<TDoc*>{&source_});
    EXPECT_EQ(Styles().Count(), 5);  // the document waits for the record
    RunOperation(*doc, TChangeStyleListArgs{.info = edit.Finish(-1).release()});
    ASSERT_EQ(doc->AutoLists.Count(), listsBefore + 1);
    EXPECT_EQ(static_cast<int32_t>(static_cast<TAutoList*>(doc->AutoLists[listsBefore])->Handle()), handle);
    EXPECT_EQ(Styles().Count(), 7);
    doc->Undo(true);
    EXPECT_EQ(doc->AutoLists.Count(), listsBefore) << "one Undo takes the copy back with the styles";
    EXPECT_EQ(Styles().Count(), 5);
}

// A source that cannot be read lists no styles, and OK says that none is chosen; Cancel then imports nothing.
TEST_F(ImportStylesFormTest, AnUnreadableSourceOffersNoStyles) {
    Options().internal.importStylesLastUsedFile = kBroken;
    TStyleListEdit edit(*doc, -1);
    std::vector<std::string> styles{"unread"};
    D driver("Import Styles",
             {[&](HWND d) { styles = Items(D::Control(d, "StyleLstBx")); }, D::ClickOn("OK"), D::ClickOn("Cancel")});
    int32_t first = 7;
    EXPECT_FALSE(ImportStylesInto(edit, first));
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(styles.empty());
    EXPECT_EQ(first, -1);
    EXPECT_EQ(gBoxes, std::vector<std::string>{"Please select the styles to be imported."});
    EXPECT_EQ(edit.Styles().Count(), 5);
    EXPECT_EQ(edit.Finish(-1)->NewStyles, nullptr);  // nothing changed
}

// A click on another entry loads its styles and releases the one loaded before.
TEST_F(ImportStylesFormTest, ChoosingAnotherEntryReleasesThePreviousSource) {
    Options().internal.importStylesLastUsedFile = kSource;
    std::vector<std::string> styles;
    D driver("Import Styles", {[&](HWND d) {
                                   HWND list = D::Control(d, "DocLstBx");
                                   SendMessageA(list, LB_SETCURSEL, 3, 0);  // Template "Sub\Letter.rtf"
                                   SendMessageA(d, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                                                reinterpret_cast<LPARAM>(list));
                                   styles = Items(D::Control(d, "StyleLstBx"));
                               },
                               SelectStyles({"Letterhead"}), D::ClickOn("OK")});
    TImportStylesInfo info(nullptr);
    TDoc* source = nullptr;
    ASSERT_TRUE(ShowImportStylesDialog(*doc, info, source));
    EXPECT_EQ(styles, (std::vector<std::string>{"Letterhead", "Normal"}));
    EXPECT_EQ(gReleased, std::vector<TDoc*>{&source_});
    EXPECT_EQ(source, &letter_);
    EXPECT_EQ(info.Source, &letter_.GetStyles());
    ASSERT_EQ(info.Requested.Count(), 1);
    EXPECT_EQ(info.Requested.IntAt(0), 1);
    EXPECT_EQ(Options().internal.importStylesLastUsedFile, kLetter);
}

}  // namespace importstylesformtest
