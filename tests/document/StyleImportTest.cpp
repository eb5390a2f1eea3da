// Importing styles: missing base and next styles come along, the question before each replacement with its five
// answers, cancelling that leaves the destination untouched, only-requested imports, corrupt and cyclic sources.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/List.h"

namespace {

// Base and next are positions in the same list, with -1 for none. They may point at styles that
// are added later. A size of 0 means that none is set: the style then keeps the undefined value,
// which Dump prints as -2147483648.
TStyle& Add(TStyleList& list, const std::string& name, int32_t base = -1, int32_t next = -1, int32_t size = 0) {
    auto* style = new TStyle(&list);
    style->Name = style->DisplayName = name;
    style->Base = base;
    style->Next = next;
    if (size) style->CharFormat[cpSize] = size;
    list.AddStyle(style);
    return *style;
}

// Copies the numbers into a vector, which the test macros can compare and print.
std::vector<int32_t> Ints(const TList& list) {
    std::vector<int32_t> v;
    for (int i = 0; i < list.Count(); ++i) v.push_back(list.IntAt(i));
    return v;
}

// One line per style: name, base, next, size and StyleIndex, to compare whole lists.
std::vector<std::string> Dump(const TStyleList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) {
        const TStyle& s = *list.GetStyle(i);
        lines.push_back(s.Name + "|" + std::to_string(s.Base) + "|" + std::to_string(s.Next) + "|" +
                        std::to_string(s.CharFormat[cpSize]) + "|" + std::to_string(s.ParFormat.StyleIndex));
    }
    return lines;
}

// Answers the questions from a queue (Cancel when it runs dry) and records them.
class StyleImport : public testing::Test {
protected:
    void SetUp() override {
        // The question service gets a static function, which has no object of its own, so it finds
        // the running test through this pointer. The pointer is set before the function is
        // installed.
        gCurrent = this;
        old_ = Install<TAskUserServices>({&Answer});
    }
    void TearDown() override {
        // The former services go back in before the pointer is cleared, so that no question can
        // reach Answer while it is null.
        Install<TAskUserServices>(old_);
        gCurrent = nullptr;
    }

    static int Answer(const std::string& text, TMsgKind kind, uint16_t buttons) {
        gCurrent->questions.push_back(text);
        EXPECT_EQ(kind, mkConfirmation);
        EXPECT_EQ(buttons, mbYes | mbNo | mbCancel | mbYesToAll | mbNoToAll);
        std::deque<int>& answers = gCurrent->answers;
        // A question the test did not expect thus cancels the import, which then returns false and
        // fails the test, and the queue is never read while empty.
        if (answers.empty()) return static_cast<int>(mrCancel);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    static inline StyleImport* gCurrent = nullptr;
    TAskUserServices old_;

    // Destination: Normal, A (10), B (20), C (30). Source: Normal, A (11), B (21), C (31), D (41).
    void MakeOverlappingLists() {
        // Sizes tell where a style came from: those of the source are one higher, so 21 at B's
        // place means it was replaced and 20 that it was kept. D is in the source alone and shows
        // what is added. Normal has no size in either list.
        Add(dest, "Normal", -1, 0);
        Add(dest, "A", 0, -1, 10);
        Add(dest, "B", 0, -1, 20);
        Add(dest, "C", 0, -1, 30);
        Add(source, "Normal", -1, 0);
        Add(source, "A", 0, -1, 11);
        Add(source, "B", 0, -1, 21);
        Add(source, "C", 0, -1, 31);
        Add(source, "D", 0, -1, 41);
    }
    // Every source style but Normal.
    void RequestAll(TImportStylesInfo& info, uint8_t replace) {
        info.Replace = replace;
        // Starts at 1 because Normal is at 0. It can still be imported as the base of the others.
        for (int i = 1; i < source.Count(); ++i) info.Requested.AddInt(i);
    }
    std::vector<int32_t> Sizes() const {
        std::vector<int32_t> v;
        for (int i = 0; i < dest.Count(); ++i) v.push_back(dest.GetStyle(i)->CharFormat[cpSize]);
        return v;
    }

    TStyleList dest, source;
    std::deque<int> answers;
    std::vector<std::string> questions;
};

}  // namespace

TEST_F(StyleImport, AMissingBaseComesAlongAndTheStylePointsAtIt) {
    Add(dest, "Normal", -1, 0);
    Add(source, "Normal", -1, 0);
    Add(source, "Base", 0, -1);
    Add(source, "Child", 1, 2);
    // Requests are positions in the source list, while Added and Replaced are filled with
    // positions in the destination. Here source style 2, Child, ends up at place 1.
    TImportStylesInfo info(&source);
    info.Requested.AddInt(2);
    EXPECT_TRUE(dest.ImportStyles(info, true));
    // Child is added first (1), then its base (2), whose own base Normal is found; Child's next is itself.
    EXPECT_EQ(Dump(dest), (std::vector<std::string>{"Normal|-1|0|-2147483648|0", "Child|2|1|-2147483648|1",
                                                    "Base|0|-1|-2147483648|2"}));
    EXPECT_EQ(Ints(info.Added), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(Ints(info.Replaced).empty());
    EXPECT_TRUE(questions.empty());
    // The copy belongs to the destination list and does not point back to the source.
    EXPECT_EQ(dest.GetStyle(1)->Owner, &dest);
}

// D is missing in the destination, so in each row it is added at place 4 without a question. In
// the third row, A is refused and its base is not asked about; B is accepted, which brings up
// Normal, and with C that makes four questions and one replaced style.
TEST_F(StyleImport, AnswersDecideEachReplacement) {
    struct Case {
        const char* what;
        std::deque<int> answers;
        size_t questions;
        std::vector<int32_t> sizes;
        std::vector<int32_t> replaced;
    };
    // A replaced style imports its base too: Normal is asked about right after the first style replaced.
    const Case cases[] = {
        {"yes to all replaces this and every later style unasked", {mrYesToAll}, 1, {kUndefined, 11, 21, 31, 41},
         {1, 0, 2, 3}},
        {"no to all adds what is missing and replaces nothing", {mrNoToAll}, 1, {0, 10, 20, 30, 41}, {}},
        {"one by one: A no, B yes, its base Normal no, C no", {mrNo, mrYes, mrNo, mrNo}, 4, {0, 10, 21, 30, 41}, {2}},
        {"A yes, then no to all at its base", {mrYes, mrNoToAll}, 2, {0, 11, 20, 30, 41}, {1}},
    };
    for (const Case& c : cases) {
        // One test object serves all rows, so both lists are emptied and built anew before each.
        dest.AssignStyles(TStyleList());
        source.AssignStyles(TStyleList());
        MakeOverlappingLists();
        // Gives the destination's Normal a size of its own. Replacing it with the source's, which
        // has none, then shows as kUndefined; without this both would look the same.
        dest.GetStyle(0)->CharFormat[cpSize] = 0;
        answers = c.answers;
        questions.clear();
        TImportStylesInfo info(&source);
        RequestAll(info, 1);
        EXPECT_TRUE(dest.ImportStyles(info, true)) << c.what;
        EXPECT_EQ(questions.size(), c.questions) << c.what;
        EXPECT_EQ(Sizes(), c.sizes) << c.what;
        EXPECT_EQ(Ints(info.Replaced), c.replaced) << c.what;
        EXPECT_EQ(Ints(info.Added), (std::vector<int32_t>{4})) << c.what;
    }
}

// The styles are matched by Name and shown by DisplayName: the source's A still meets the
// destination's A although its shown name differs. The three refusals answer for A, B and C.
TEST_F(StyleImport, TheQuestionNamesTheSourceStyle) {
    MakeOverlappingLists();
    source.GetStyle(1)->DisplayName = "Shown A";
    answers = {mrNo, mrNo, mrNo};
    TImportStylesInfo info(&source);
    RequestAll(info, 1);
    dest.ImportStyles(info, true);
    ASSERT_FALSE(questions.empty());
    EXPECT_EQ(questions[0],
              "Replace style \"Shown A\" in destination style list with corresponding style from source style list?");
}

// The first answer accepts A and the second, at its base Normal, breaks off. The replacement
// already agreed to must then have no effect either, and the lists of added and replaced styles
// must be empty.
TEST_F(StyleImport, CancellingLeavesTheDestinationExactlyAsItWas) {
    MakeOverlappingLists();
    const std::vector<std::string> before = Dump(dest);
    for (int closedOtherwise : {0, 1}) {
        // A question closed without any answer counts as a cancel. The second round can use the
        // same lists because the first has left them unchanged.
        answers = {mrYes, closedOtherwise ? mrNone : mrCancel};
        questions.clear();
        TImportStylesInfo info(&source);
        RequestAll(info, 1);
        EXPECT_FALSE(dest.ImportStyles(info, true));
        EXPECT_EQ(questions.size(), 2u);
        EXPECT_EQ(Dump(dest), before);
        EXPECT_TRUE(Ints(info.Added).empty());
        EXPECT_TRUE(Ints(info.Replaced).empty());
    }
}

// With Replace set and asking turned off, the import acts as if each question were answered with
// yes.
TEST_F(StyleImport, WithoutAskingEveryStyleIsReplaced) {
    MakeOverlappingLists();
    TImportStylesInfo info(&source);
    RequestAll(info, 1);
    EXPECT_TRUE(dest.ImportStyles(info, false));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(Sizes(), (std::vector<int32_t>{kUndefined, 11, 21, 31, 41}));
    // A replaced style takes over the source's formatting, but its StyleIndex must still name its
    // own place in the destination.
    for (int i = 0; i < dest.Count(); ++i) EXPECT_EQ(dest.GetStyle(i)->ParFormat.StyleIndex, i);
}

// With Replace off there is nothing to ask, even though asking is allowed: A, B and C keep their
// sizes and just the missing D is added.
TEST_F(StyleImport, WithoutReplaceExistingStylesStay) {
    MakeOverlappingLists();
    TImportStylesInfo info(&source);
    RequestAll(info, 0);
    EXPECT_TRUE(dest.ImportStyles(info, true));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(Sizes(), (std::vector<int32_t>{kUndefined, 10, 20, 30, 41}));
}

// The lists hold A and B in a different order, so the base must be translated: source A points at
// 2, which is B there, while B is at 1 in the destination. Without OnlyRequested, replacing A
// would bring up its base B as well.
TEST_F(StyleImport, OnlyRequestedStylesAreReplaced) {
    // Source A is based on B; both exist in the destination. Only A is requested.
    Add(dest, "Normal", -1, 0);
    Add(dest, "B", 0, -1, 20);
    Add(dest, "A", 0, -1, 10);
    Add(source, "Normal", -1, 0);
    Add(source, "A", 2, -1, 11);
    Add(source, "B", 0, -1, 21);
    TImportStylesInfo info(&source);
    info.Replace = 1;
    info.OnlyRequested = 1;
    info.Requested.AddInt(1);
    answers = {mrYes};
    EXPECT_TRUE(dest.ImportStyles(info, true));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(Sizes(), (std::vector<int32_t>{kUndefined, 20, 11}));
    EXPECT_EQ(dest.GetStyle(2)->Base, 1);  // the destination's B, left as it was
    EXPECT_EQ(Ints(info.Replaced), (std::vector<int32_t>{2}));
}

// The name is recognized without regard to case and gets its standard spelling. The outline level
// counts from 0, so heading 2 has level 1.
TEST_F(StyleImport, ImportedStylesAreIdentified) {
    Add(dest, "Normal", -1, 0);
    Add(source, "heading 2", -1, -1);
    TImportStylesInfo info(&source);
    info.Requested.AddInt(0);
    EXPECT_TRUE(dest.ImportStyles(info, true));
    ASSERT_EQ(dest.Count(), 2);
    EXPECT_EQ(dest.GetStyle(1)->BuiltInId, 2);
    EXPECT_EQ(dest.GetStyle(1)->Name, "Heading 2");
    EXPECT_EQ(dest.GetStyle(1)->ParFormat.OutlineLevel, 1);
}

// Corrupt sources: bases in a cycle, references outside the list, requests outside it.
TEST_F(StyleImport, CorruptSourcesImportWithoutLoopingOrReadingPastTheList) {
    // X and Y are each other's base, and the cycle is copied as it is, with each style imported
    // once. The next style 77 and Z's base 999 and next -5 lie outside the list and become -1. The
    // requests 42 and -3 are passed over, so three styles arrive.
    Add(source, "X", 1, 1);
    Add(source, "Y", 0, 77);
    Add(source, "Z", 999, -5);
    TImportStylesInfo info(&source);
    for (int32_t s : {0, 2, 42, -3}) info.Requested.AddInt(s);
    EXPECT_TRUE(dest.ImportStyles(info, false));
    EXPECT_EQ(Dump(dest), (std::vector<std::string>{"X|1|1|-2147483648|0", "Y|0|-1|-2147483648|1",
                                                    "Z|-1|-1|-2147483648|2"}));
}

// A long chain of bases (a file may hold thousands of styles) imports in order without deep recursion.
TEST_F(StyleImport, ALongBaseChainImports) {
    constexpr int kChain = 1500;
    // Each style is based on the one after it, so requesting S0 alone has to bring in all 1500.
    // They arrive in the order of the chain and so keep the positions they had in the source.
    for (int i = 0; i < kChain; ++i) Add(source, "S" + std::to_string(i), i + 1 < kChain ? i + 1 : -1, -1);
    TImportStylesInfo info(&source);
    info.Requested.AddInt(0);
    EXPECT_TRUE(dest.ImportStyles(info, false));
    ASSERT_EQ(dest.Count(), kChain);
    for (int i = 0; i < kChain; ++i) {
        EXPECT_EQ(dest.GetStyle(i)->Name, "S" + std::to_string(i));
        ASSERT_EQ(dest.GetStyle(i)->Base, i + 1 < kChain ? i + 1 : -1);
    }
}

// Source and destination are the same object, so the style is replaced by itself. It must keep its
// size of 20 and must not be added a second time; clearing the old style before reading the new
// one would lose the size.
TEST_F(StyleImport, ImportingIntoTheSourceListItself) {
    Add(source, "Normal", -1, 0, 20);
    TImportStylesInfo info(&source);
    info.Replace = 1;
    info.Requested.AddInt(0);
    EXPECT_TRUE(source.ImportStyles(info, false));
    EXPECT_EQ(source.Count(), 1);
    EXPECT_EQ(source.GetStyle(0)->CharFormat[cpSize], 20);
}
