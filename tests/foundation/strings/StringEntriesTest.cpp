// The entry array behind the string lists: its operations keep the strings, the objects and the invariants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/strings/StringEntries.h"

namespace {

using Entries = TStringEntries<std::string>;

std::vector<std::string> Strings(const Entries& e) {
    std::vector<std::string> out;
    for (int i = 0; i < e.Count(); ++i) out.push_back(e.S(i));
    return out;
}

}  // namespace

TEST(StringEntries, EachOperationKeepsTheInvariants) {
    Entries e;
    int a = 1, b = 2;
    struct Step {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing; the two objects
        // are passed in instead.
        void (*run)(Entries& e, void* a, void* b);
        // The whole content after the step. All steps work on the same entries, so each result
        // depends on the ones before it and the order cannot be changed. Move takes the entry out
        // and puts it back at the target index: moving 0 to 4 turns y, x and three empty strings
        // into x, three empty strings and y.
        std::vector<std::string> expected;
    } steps[] = {
        {"SetCapacity 3", [](Entries& e, void*, void*) { e.SetCapacity(3); }, {}},
        {"Insert x", [](Entries& e, void* a, void*) { e.Insert(0, "x", a); }, {"x"}},
        {"Insert y before", [](Entries& e, void*, void* b) { e.Insert(0, "y", b); }, {"y", "x"}},
        {"SetCount 5 grows", [](Entries& e, void*, void*) { e.SetCount(5); }, {"y", "x", "", "", ""}},
        {"Move 0 to 4", [](Entries& e, void*, void*) { e.Move(0, 4); }, {"x", "", "", "", "y"}},
        {"Exchange", [](Entries& e, void*, void*) { e.Exchange(0, 4); }, {"y", "", "", "", "x"}},
        {"Delete", [](Entries& e, void*, void*) { e.Delete(1); }, {"y", "", "", "x"}},
        {"SetCapacity below the count", [](Entries& e, void*, void*) { e.SetCapacity(1); }, {"y", "", "", "x"}},
        {"SetCount 1", [](Entries& e, void*, void*) { e.SetCount(1); }, {"y"}},
        {"Clear", [](Entries& e, void*, void*) { e.Clear(); }, {}},
    };
    for (const Step& step : steps) {
        step.run(e, &a, &b);
        EXPECT_STREQ(e.BrokenInvariant(), nullptr) << step.name;
        EXPECT_EQ(Strings(e), step.expected) << step.name;
    }
}

TEST(StringEntries, ObjectsTravelWithTheirStrings) {
    Entries e;
    int a = 1, b = 2;
    // Room for both entries is made before they are inserted.
    e.SetCapacity(2);
    e.Insert(0, "a", &a);
    e.Insert(1, "b", &b);
    // The move gives b, a and the exchange below gives a, b again; each check reads the object at
    // the place its string has reached.
    e.Move(1, 0);
    EXPECT_EQ(e.Obj(0), &b);
    e.Exchange(0, 1);
    EXPECT_EQ(e.Obj(1), &b);
    EXPECT_EQ(e.S(1), "b");
    EXPECT_STREQ(e.BrokenInvariant(), nullptr);
}

// Writes the fields directly, past the operations that keep them consistent, so that the test can
// produce states the operations would not leave behind.
template <>
struct TInvariantProbe<Entries> {
    static void SetCount(Entries& e, int n) { e.count_ = n; }
    // Hands the string to the caller without freeing it. Until PutString returns it, kept is the
    // pointer that must not be lost.
    static void DropString(Entries& e, int i, std::string*& kept) {
        kept = e.items_[i].s;
        e.items_[i].s = nullptr;
    }
    static void PutString(Entries& e, int i, std::string* s) { e.items_[i].s = s; }
    static void SetCapacity(Entries& e, int n) { e.capacity_ = n; }
};

// Each invariant broken by hand is reported; put back, the entries are sound again and free cleanly.
TEST(StringEntries, TheInvariantCheckReportsWhatIsBroken) {
    Entries e;
    // Creates two entries with a capacity of exactly 2, which is why a count of 3 breaks the first
    // rule.
    e.SetCount(2);
    TInvariantProbe<Entries>::SetCount(e, 3);
    EXPECT_STREQ(e.BrokenInvariant(), "TStringEntries: 0 <= count_ <= capacity_");
    // Each fault is undone before the next is made, so the reported text can only belong to the
    // latest one.
    TInvariantProbe<Entries>::SetCount(e, 2);
    std::string* kept = nullptr;
    TInvariantProbe<Entries>::DropString(e, 1, kept);
    EXPECT_STREQ(e.BrokenInvariant(), "TStringEntries: every entry below count_ holds a string");
    TInvariantProbe<Entries>::PutString(e, 1, kept);
    TInvariantProbe<Entries>::SetCapacity(e, 0);
    // With the count left at 2, a capacity of 0 would break the first rule as well. Lowering it
    // leaves only the entry block that exists despite a capacity of 0.
    TInvariantProbe<Entries>::SetCount(e, 0);
    EXPECT_STREQ(e.BrokenInvariant(), "TStringEntries: capacity_ == 0 <=> no entry block");
    // The true values must be back before the test ends, because the destructor of e then works
    // from them.
    TInvariantProbe<Entries>::SetCapacity(e, 2);
    TInvariantProbe<Entries>::SetCount(e, 2);
    EXPECT_STREQ(e.BrokenInvariant(), nullptr);
}
