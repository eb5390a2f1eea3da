// String lists: sorting and searching under the list's own case flag and locale, text
// joining and splitting, prefix lookup.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/TestFolder.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/runtime/Errors.h"
#include "foundation/streams/Stream.h"
#include "foundation/strings/StringList.h"

namespace stringlisttest {

namespace {

std::vector<std::string> Items(const TStrings& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l[i]);
    return out;
}

// Adds the items one by one, so a list already marked sorted has to find the place of each as it
// arrives.
void Fill(TStringList& l, std::initializer_list<const char*> items) {
    for (const char* s : items) l.Add(s);
}

// Plays back a fixed list of strings and records how the caller used it: the property names asked
// for, and how often a list was opened and closed.
class FakeReader : public TStoredDataReader {
public:
    explicit FakeReader(std::vector<std::string> items) : items_(std::move(items)) {}
    void DefineProperty(const char* name, std::function<void(TStoredDataReader&)> read) override {
        names.push_back(name);
        // The callback runs at once, with this same reader, so the data has been read when
        // DefineProperty returns.
        read(*this);
    }
    void ReadListBegin() override { ++opened; }
    bool EndOfList() override { return next_ == items_.size(); }
    // There is no bounds check; the caller must have seen EndOfList() return false first.
    std::string ReadString() override { return items_[next_++]; }
    void ReadListEnd() override { ++closed; }
    std::vector<std::string> names;
    int opened = 0, closed = 0;

private:
    std::vector<std::string> items_;
    size_t next_ = 0;
};

}  // namespace

TEST(StringList, SortedCaseInsensitiveListKeepsEqualsAndPutsNewOnesFirst) {
    TStringList l;
    l.SetSorted(true);
    Fill(l, {"b", "A", "a"});
    // "A" and "a" are equal here, and the later "a" was inserted at the first position among its
    // equals.
    EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "A", "b"}));
    EXPECT_EQ(l.IndexOf("B"), 2);
}

TEST(StringList, FindReturnsTheFirstOfEqualItemsOrTheInsertionPoint) {
    TStringList l;
    l.SetSorted(true);
    Fill(l, {"1", "3", "3", "3", "5"});
    int index = -1;
    EXPECT_TRUE(l.Find("3", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(l.Find("4", index));
    // "4" belongs after the three equal items at 1 to 3, hence 4. For "9" the insertion point is
    // the count, 5.
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(l.Find("9", index));
    EXPECT_EQ(index, 5);
    // IndexOf reports a miss as -1, where Find gives the insertion point.
    EXPECT_EQ(l.IndexOf("4"), -1);
}

TEST(StringList, CaseSensitiveListSeparatesCases) {
    TStringList l;
    // The case flag is set before sorting is switched on, so every insertion and search follows
    // the same order.
    l.SetCaseSensitive(true);
    l.SetSorted(true);
    Fill(l, {"b", "B", "a"});
    EXPECT_EQ(l.IndexOf("B"), 2);  // lower case sorts first in string sort
    EXPECT_EQ(l.IndexOf("A"), -1);
}

TEST(StringList, OrdinalListsSearchInByteOrder) {
    TStringList l;
    l.SetCaseSensitive(true);
    l.SetOrdinal(true);
    l.SetSorted(true);
    Fill(l, {"b", "B", "a", "Z"});
    // Upper-case letters have lower byte values than lower-case ones, so "Z" comes before "a".
    EXPECT_EQ(Items(l), (std::vector<std::string>{"B", "Z", "a", "b"}));
    int index;
    EXPECT_TRUE(l.Find("a", index));
    EXPECT_EQ(index, 2);
}

TEST(StringList, SortIsSkippedOnceMarkedSortedEvenAfterPut) {
    TStringList l;
    Fill(l, {"c", "a", "b"});
    l.SetSorted(true);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "b", "c"}));
    // Put replaces the string in place without moving it. Sort then does nothing, since the list
    // still counts as sorted, and "z" stays in front.
    l.Put(0, "z");
    l.Sort();
    EXPECT_EQ(Items(l), (std::vector<std::string>{"z", "b", "c"}));
}

TEST(StringList, SortsLargeListsWithDuplicates) {
    TStringList l;
    // 97 is prime and does not divide 7919, so the values run through 0 to 96 in scattered order
    // before repeating. In 500 items each value occurs five or six times.
    for (int i = 0; i < 500; ++i) l.Add(std::to_string((i * 7919) % 97));
    l.SetSorted(true);
    for (int i = 1; i < l.Count(); ++i) ASSERT_LE(CompareTextLoc(l[i - 1], l[i]), 0) << i;
}

// The list's own locale decides the order: Swedish puts "ä" after "z", German with "a".
TEST(StringList, SortsInTheListsOwnLocale) {
    TStringList sv, de;
    // The locale is set before the list is filled and sorted, so it already applies when SetSorted
    // orders the items.
    sv.SetLocale(0x041D);
    de.SetLocale(0x0407);
    for (TStringList* l : {&sv, &de}) {
        Fill(*l, {"ba", "\xe4t", "az"});  // "ät" in the ANSI code page
        l->SetSorted(true);
    }
    EXPECT_EQ(Items(sv), (std::vector<std::string>{"az", "ba", "\xe4t"}));
    EXPECT_EQ(Items(de), (std::vector<std::string>{"\xe4t", "az", "ba"}));
    EXPECT_EQ(CompareLocale(), 0x400u);  // popped again
}

TEST(StringList, TextJoinsWithCrLfAndSplitsEveryLineBreak) {
    TStringList l;
    // A line break at the end closes the last line and does not add an empty one.
    l.SetTextStr("a\r\nb\r\n");
    EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "b"}));
    // The first "\r" ends "a" on its own; the following "\r\n" is a single break and ends an empty
    // line.
    l.SetTextStr("a\r\r\nb");
    EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "", "b"}));
    l.SetTextStr("a\nb\rc");
    EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "b", "c"}));
    l.SetTextStr("");
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.GetTextStr(), "");
    Fill(l, {"a", "b"});
    EXPECT_EQ(l.GetTextStr(), "a\r\nb");
}

TEST(StringList, SaveToFileWritesExactlyTheJoinedText) {
    TestFolder dir;
    TStringList l;
    Fill(l, {"a", "b"});
    l.SaveToFile(dir.Path("l.txt"));
    {
        TFileStream f(dir.Path("l.txt"), 0);
        char buf[8] = {};
        // Eight bytes are requested but only four exist: "a", the two bytes of the line break and
        // "b". Neither a final break nor a terminator is written. The zeroed buffer supplies the
        // terminator for the comparison below.
        EXPECT_EQ(f.Read(buf, 8), 4);
        EXPECT_STREQ(buf, "a\r\nb");
    }
    TStringList back;
    back.LoadFromFile(dir.Path("l.txt"));
    EXPECT_EQ(Items(back), Items(l));
    EXPECT_THROW(back.LoadFromFile(dir.Path("missing.txt")), EAbort);
    // The failed load leaves the two earlier items in place.
    EXPECT_EQ(back.Count(), 2);
}

TEST(StringList, ObjectsTravelWithTheirStrings) {
    TStringList l;
    int x = 1, y = 2;
    l.AddObject("x", &x);
    l.AddObject("y", &y);
    l.Move(0, 1);
    EXPECT_STREQ(l.BrokenInvariant(), nullptr);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(l.GetObject(1), &x);
    l.Exchange(0, 1);
    EXPECT_EQ(l.GetObject(0), &x);
    EXPECT_EQ(l.IndexOfObject(&y), 1);
    l.Remove("x");
    EXPECT_STREQ(l.BrokenInvariant(), nullptr);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"y"}));
    // Growing the count appends two empty strings after "y", and deleting the first entry leaves
    // just those.
    l.SetCount(3);
    l.Delete(0);
    EXPECT_STREQ(l.BrokenInvariant(), nullptr);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"", ""}));
}

TEST(StringList, CapacityGrowsByFourThenSixteenThenAQuarter) {
    TStringList l;
    std::vector<int> caps;
    for (int i = 0; i < 80; ++i) {
        l.Add("x");
        ASSERT_STREQ(l.BrokenInvariant(), nullptr) << i;
        // Records a capacity only when it changes. The steps are 4 up to 12, then 16 up to 76,
        // then a quarter of the current capacity: 76 + 19 = 95.
        if (caps.empty() || caps.back() != l.Capacity()) caps.push_back(l.Capacity());
    }
    EXPECT_EQ(caps, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95}));
}

TEST(StringList, AssignCopiesStringsAndObjects) {
    TStringList a, b;
    int o = 0;
    a.AddObject("one", &o);
    a.Add("two");
    Fill(b, {"old"});
    b.Assign(&a);
    EXPECT_EQ(Items(b), Items(a));
    // The copy holds the same object pointer, not a copy of the object.
    EXPECT_EQ(b.GetObject(0), &o);
}

TEST(StringList, StoredStringsAreReadFromTheFormReader) {
    TStringList l;
    // The old item must be gone after reading, because the stored strings replace the content.
    Fill(l, {"stale"});
    FakeReader reader({"one", "two"});
    l.DeclareStoredData(reader);
    EXPECT_EQ(reader.names, (std::vector<std::string>{"Strings"}));
    EXPECT_EQ(reader.opened, 1);
    EXPECT_EQ(reader.closed, 1);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"one", "two"}));
}

TEST(WideStringList, AddReturnsTheNewCountAndIndexOfFollowsTheCaseFlag) {
    TWideStringList l;
    // Here Add returns the count after adding, so the first item gives 1 although its index is 0.
    EXPECT_EQ(l.Add(L"Alpha"), 1);
    EXPECT_EQ(l.AddObject(L"\x0416uk", nullptr), 2);
    EXPECT_EQ(l.IndexOf(L"ALPHA"), 0);
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf(L"ALPHA"), -1);
    EXPECT_EQ(l.IndexOf(L"\x0416uk"), 1);
    l.SetText(L"c\r\nb\na");
    l.Sort();
    EXPECT_EQ(l.GetText(), L"a\r\nb\r\nc");
    // The first item is taken out and put back at index 2, which shifts the other two forward.
    l.Move(0, 2);
    EXPECT_EQ(l.GetText(), L"b\r\nc\r\na");
    EXPECT_STREQ(l.BrokenInvariant(), nullptr);
}

TEST(FindByPrefix, ShrinksTheKeyToTheLongestExistingPrefix) {
    TStringList l;
    l.SetSorted(true);
    Fill(l, {"Arial", "Courier", "Times"});
    struct Case {
        const char* key;
        bool shrink;
        // With shrink set, the key loses characters from its end until an item starts with it:
        // "Cox" fails, "Co" finds Courier at 1. For "Zz" no prefix matches and the result is 3,
        // the count of items. An empty key gives -1 even with shrink, as does a miss without it.
        int expected;
    } cases[] = {
        {"Cox", true, 1}, {"Cox", false, -1}, {"cou", false, 1}, {"t", true, 2},
        {"Ti", false, 2}, {"", true, -1},     {"Zz", true, 3},   {"Aria", true, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FindByPrefix(l, c.key, c.shrink), c.expected) << c.key << " " << c.shrink;
}

TEST(FindByPrefix, CaseSensitiveListsMatchPrefixesInByteOrder) {
    TStringList l;
    l.SetCaseSensitive(true);
    // The list is neither sorted nor in byte order, yet "App" has to find the second item and pass
    // over "apple".
    Fill(l, {"apple", "Apple"});
    EXPECT_EQ(FindByPrefix(l, "App", false), 1);
    EXPECT_EQ(FindByPrefix(l, "APP", false), -1);
}

TEST(FindByPrefixW, FindsInUtf16Lists) {
    TWideStringList l;
    for (const wchar_t* s : {L"Arial", L"Courier", L"Times"}) l.Add(s);
    EXPECT_EQ(FindByPrefixW(l, L"Cox", true), 1);
    EXPECT_EQ(FindByPrefixW(l, L"Cox", false), -1);
    EXPECT_EQ(FindByPrefixW(l, L"tim", false), 2);
}

namespace {

// Counts how often the list enters and leaves its update state.
class CountingList : public TStringList {
public:
    int updatesOn = 0, updatesOff = 0;

protected:
    void SetUpdateState(bool updating) override { ++(updating ? updatesOn : updatesOff); }
};

class FailingReader : public FakeReader {
public:
    // One item makes EndOfList() return false, so that a caller goes on to ReadString and meets
    // the exception.
    FailingReader() : FakeReader({"one"}) {}
    std::string ReadString() override { throw EAbort(); }
};

}  // namespace

TEST(StringList, AFailedReadLeavesTheListOutOfUpdateState) {
    CountingList l;
    FailingReader reader;
    EXPECT_THROW(l.DeclareStoredData(reader), EAbort);
    EXPECT_EQ(l.updatesOn, 1);
    // The exception passes through DeclareStoredData after the update state was switched on, so it
    // has to be switched off on the way out, exactly once.
    EXPECT_EQ(l.updatesOff, 1);
}

}  // namespace stringlisttest
