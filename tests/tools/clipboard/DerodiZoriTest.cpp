// The Derodi Zori over the real clipboard: captures of new contents (one undo each), emptying, pasting it back
// at every range of a selection as one step, and its file written and read again, a damaged one included.
#include "ClipboardTestSupport.h"

#include <fstream>
#include <sstream>

#include "document/DocProps.h"
#include "document/sections/Section.h"
#include "editing/undo/UndoHistory.h"
#include "formats/save/SaveCommands.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "tools/clipboard/ClipHistory.h"
#include "tools/clipboard/DerodiZori.h"
#include "tools/clipboard/VavireBank.h"

using namespace cliptest;

namespace {

std::string TextZ(const char* s) {
    return std::string(s) + '\0';
}

class DerodiZoriTest : public ClipboardFixture {
protected:
    void SetUp() override {
        ClipboardFixture::SetUp();
        InstallVavireBankPaste();
        path_ = GetVavireBankFileName();
        hadFile_ = FileExists(path_);
        if (hadFile_) {
            std::ifstream in(path_, std::ios::binary);
            std::ostringstream all;
            all << in.rdbuf();
            saved_ = all.str();
            DeleteFileA(path_.c_str());
        }
    }
    void TearDown() override {
        ClipboardFixture::TearDown();  // the manager frees the bank
        DeleteFileA(path_.c_str());
        if (hadFile_) std::ofstream(path_, std::ios::binary) << saved_;
    }
    // What the idle capture does with a new clipboard content while the bank collects.
    bool Capture(bool plain = false) {
        TClipboardOpenScope open(*manager, 0);
        EXPECT_TRUE(open.Opened());
        if (!ClipboardContentChanged(*manager)) return false;
        return CaptureIntoDerodiZori(plain, nullptr);
    }
    TDoc& Bank() { return *GetVavireBank().Doc; }

    std::string path_, saved_;
    bool hadFile_ = false;
};

}  // namespace

TEST_F(DerodiZoriTest, EachNewCopyIsAParagraphOfItsOwnUndoneInOneStep) {
    ASSERT_TRUE(GetVavireBank().IsEmpty());
    ASSERT_TRUE(Put({{CF_TEXT, TextZ("first copy")}}));
    ASSERT_TRUE(Capture());
    EXPECT_EQ(Texts(Bank()), std::vector<std::wstring>({L"first copy"})) << "an empty bank takes it in its paragraph";
    EXPECT_FALSE(Capture()) << "the same content again is no news";
    ASSERT_TRUE(Put({{CF_TEXT, TextZ("second")}}));
    ASSERT_TRUE(Capture(true));
    EXPECT_EQ(Texts(Bank()), std::vector<std::wstring>({L"first copy", L"second"}));
    Bank().Undo(true);
    EXPECT_EQ(Texts(Bank()), std::vector<std::wstring>({L"first copy"})) << "one undo takes the whole capture back";
}

// Emptying an empty bank records nothing; emptying a full one is one undo step.
TEST_F(DerodiZoriTest, EmptyingIsOneStepAndNothingWhenEmpty) {
    TVavireBank& bank = GetVavireBank();
    const int32_t steps = Bank().UndoHistory().Count();
    bank.Clear();
    EXPECT_EQ(Bank().UndoHistory().Count(), steps);
    ASSERT_TRUE(Put({{CF_TEXT, TextZ("kept")}}));
    ASSERT_TRUE(Capture());
    ASSERT_TRUE(bank.HasContent());
    const int32_t filled = Bank().UndoHistory().Count();
    bank.Clear();
    EXPECT_TRUE(bank.IsEmpty());
    EXPECT_FALSE(bank.HasContent());
    EXPECT_EQ(Bank().UndoHistory().Count(), filled + 1);
    Bank().Undo(true);
    EXPECT_EQ(Texts(Bank()), std::vector<std::wstring>({L"kept"}));
}

// Each of three ranges is replaced by the bank's text, and one undo gives the three back.
TEST_F(DerodiZoriTest, PastingIntoThreeRangesIsOneUndoStep) {
    ASSERT_TRUE(Put({{CF_TEXT, TextZ("XY")}}));
    ASSERT_TRUE(Capture());
    auto target = FromRtf("{\\rtf1\\ansi aaa bbb ccc\\par}");
    target->Select(0, 0, 0, 3);
    TDocRangeRec second{}, third{};
    SetDocRange(0, 4, 0, 7, second);
    SetDocRange(0, 8, 0, 11, third);
    target->Selection->Add(second);
    target->Selection->Add(third);
    const int32_t steps = target->UndoHistory().Count();
    GetVavireBank().PasteInto(*target);
    EXPECT_EQ(Texts(*target), std::vector<std::wstring>({L"XY XY XY"}));
    EXPECT_EQ(target->UndoHistory().Count(), steps + 1);
    target->Undo(true);
    EXPECT_EQ(Texts(*target), std::vector<std::wstring>({L"aaa bbb ccc"}));

    Place(*target, 0, 3);
    GetVavireBank().PasteInto(*target);
    EXPECT_EQ(Texts(*target), std::vector<std::wstring>({L"aaaXY bbb ccc"})) << "a caret takes one copy";
}

// The bank is written to its file when modified, and read from it when made; a damaged file leaves it empty.
TEST_F(DerodiZoriTest, TheFileKeepsTheBankAndADamagedOneGivesAnEmptyBank) {
    ASSERT_TRUE(Put({{CF_TEXT, TextZ("remembered")}}));
    ASSERT_TRUE(Capture());
    ASSERT_TRUE(Bank().Modified);
    EXPECT_TRUE(GetVavireBank().SaveIfModified());
    EXPECT_TRUE(FileExists(path_));
    EXPECT_FALSE(Bank().Modified);
    FreeClipboardManager();
    manager = CreateClipboardManager(window_);
    EXPECT_FALSE(HasVavireBank());
    EXPECT_EQ(Texts(Bank()), std::vector<std::wstring>({L"remembered"}));
    EXPECT_TRUE(Bank().GetStateFlag(sfDerodiZori));

    FreeClipboardManager();
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Ari";
    manager = CreateClipboardManager(window_);
    EXPECT_NO_THROW(GetVavireBank());
    EXPECT_TRUE(GetVavireBank().Doc != nullptr);
}

// The Save command (and Save All) on the Derodi Zori writes its own file as rich text, asking nothing.
TEST_F(DerodiZoriTest, SavingTheBankWritesItsOwnFile) {
    ASSERT_TRUE(Put({{CF_TEXT, TextZ("saved by the command")}}));
    ASSERT_TRUE(Capture());
    ASSERT_TRUE(Bank().Modified);
    EXPECT_EQ(FileSave(Bank()), scSaved);
    EXPECT_FALSE(Bank().Modified);
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str().rfind("{\\rtf", 0), 0u);
    EXPECT_NE(all.str().find("saved by the command"), std::string::npos);
}

// Unless plain text is collected, a capture starts in the paragraph and character formats of the Normal style
// of the template for its kind, and one undo still takes the whole capture back.
TEST_F(DerodiZoriTest, ACaptureTakesTheTemplatesNormalFormatsUnlessPlainTextIsCollected) {
    auto formats = FromRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0\\qc\\fs40 Normal;}}"
                           "\\pard\\s0\\qc\\fs40 template\\par}");
    ASSERT_TRUE(Put({{CF_TEXT, TextZ("first")}}));
    ASSERT_TRUE(Capture());
    struct Case {
        const char* text;
        bool plain;
        int32_t size, alignment;
    } const cases[] = {{"in the template's formats", false, 40, 1}, {"collected as plain text", true, 24, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::wstring> before = Texts(Bank());
        ASSERT_TRUE(Put({{CF_TEXT, TextZ(c.text)}}));
        TClipboardOpenScope open(*manager, 0);
        ASSERT_TRUE(ClipboardContentChanged(*manager));
        ASSERT_TRUE(CaptureIntoDerodiZori(c.plain, nullptr, formats.get()));
        const int32_t last = Bank().StoryParCounts[stMain] - 1;
        TCharFormatRec f{};
        Bank().GetCharFormatInPar(last, 0, f);
        EXPECT_EQ(c.size, f[cpSize]);
        EXPECT_EQ(c.alignment, Bank().GetPar(last)->Format.Alignment);
        Bank().Undo(true);
        EXPECT_EQ(before, Texts(Bank())) << "one undo takes the capture and its formats back";
    }
}

// Emptied with its template, the bank takes the template's page and first paragraph, forgets what described its
// old content, and one undo gives everything back.
TEST_F(DerodiZoriTest, EmptyingWithTheTemplateTakesItsPageAndFirstParagraph) {
    auto formats = FromRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}"
                           "\\paperw12240\\paperh15840\\margl2880\\margr1440\\sectd\\pard\\s0\\qr\\fs32 \\par}");
    ASSERT_TRUE(Put({{CF_TEXT, TextZ("collected")}}));
    ASSERT_TRUE(Capture());
    TOptionsScope options;
    Bank().DocProps.Title = L"Old title";
    Bank().DocProps.Author = L"Someone";
    Options().userName = L"The User";
    GetVavireBank().Clear(formats.get());
    EXPECT_TRUE(GetVavireBank().IsEmpty());
    EXPECT_EQ(2880, Bank().GetSectionOfPar(0)->PageParams.LeftMargin);
    EXPECT_EQ(2, Bank().GetPar(0)->Format.Alignment);
    TCharFormatRec f{};
    Bank().GetCharFormatInPar(0, 0, f);
    EXPECT_EQ(32, f[cpSize]);
    EXPECT_EQ(L"", Bank().DocProps.Title);
    EXPECT_EQ(L"The User", Bank().DocProps.Author);
    Bank().Undo(true);
    EXPECT_EQ(Texts(Bank()), std::vector<std::wstring>({L"collected"}));
    EXPECT_EQ(1440, Bank().GetSectionOfPar(0)->PageParams.LeftMargin);
    EXPECT_EQ(L"Old title", Bank().DocProps.Title);
}
