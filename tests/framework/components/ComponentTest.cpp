// Components: ownership and freeing order, watchers, names and the owner's fields; the class
// registry; published properties and their widths.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/components/ClassRegistry.h"
#include "framework/components/Component.h"
#include "framework/components/PropInfo.h"
#include "framework/components/PublishedTypes.h"

namespace {

// A component that records its freeing and the notices it hears.
struct TEvent {
    std::string who;
    std::string what;
    bool hadOwner = false;
    // -1 means that nothing was observed, which keeps it apart from a real count of 0.
    int watcherCountOfOther = -1;
};
std::vector<TEvent> gEvents;

class TLogComponent : public TComponent {
public:
    // The base class takes the owner before the name is set, so whatever hears of the insertion
    // during that step sees an empty name.
    TLogComponent(TComponent* owner, const std::string& name) : TComponent(owner) { SetName(name); }
    // This body runs before the base destructor, so a component's own entry precedes those of the
    // components the base goes on to free, and name and owner can still be read. A null owner here
    // means it has none, or was detached before being deleted.
    ~TLogComponent() override { gEvents.push_back({Name(), "freed", Owner() != nullptr}); }
    // The entry is made before the base class passes the notice on, so in gEvents a component
    // stands ahead of the owned ones that hear the notice through it.
    void ComponentNotify(TComponent* component, TComponentOperation operation) override {
        TEvent e{Name(), (operation == opRemove ? "remove " : "insert ") + component->Name()};
        if (observed) e.watcherCountOfOther = observed->WatcherCount();
        gEvents.push_back(e);
        TComponent::ComponentNotify(component, operation);
    }
    TComponent* observed = nullptr;
};

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents.clear(); }
};

}  // namespace

TEST_F(ComponentTest, FreeingAnOwnerFreesTheOwnedLastFirstEachAlreadyWithoutOwner) {
    auto* owner = new TLogComponent(nullptr, "Owner");
    new TLogComponent(owner, "A");
    new TLogComponent(owner, "B");
    new TLogComponent(owner, "C");
    ASSERT_EQ(owner->OwnedCount(), 3);
    gEvents.clear();
    delete owner;
    std::vector<std::string> freed;
    for (const TEvent& e : gEvents) {
        if (e.what == "freed") {
            freed.push_back(e.who);
            if (e.who != "Owner") {
                EXPECT_FALSE(e.hadOwner) << e.who;
            }
        }
    }
    EXPECT_EQ(freed, (std::vector<std::string>{"Owner", "C", "B", "A"}));
    // The owned components left quietly: no removal notices went round while the owner was torn down.
    for (const TEvent& e : gEvents) {
        EXPECT_NE(e.what.rfind("remove", 0), 0u) << e.who << " " << e.what;
    }
}

TEST_F(ComponentTest, FreeingAnOwnedComponentDirectlyLeavesItsOwner) {
    TLogComponent owner(nullptr, "Owner");
    auto* a = new TLogComponent(&owner, "A");
    new TLogComponent(&owner, "B");
    gEvents.clear();
    delete a;
    ASSERT_EQ(owner.OwnedCount(), 1);
    EXPECT_EQ(owner.Owned(0)->Name(), "B");
    // The owner was told, and passed the notice on to the component still owned.
    ASSERT_GE(gEvents.size(), 3u);
    // Entry 0 is A's own "freed", written before the base destructor tells the owner; that puts
    // the owner's notice at 1 and B's after it.
    EXPECT_EQ(gEvents[1].who, "Owner");
    EXPECT_EQ(gEvents[1].what, "remove A");
}

TEST_F(ComponentTest, ComponentsOfTheSameOwnerKeepNoWatcherLists) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->NotifyOnFree(b);
    b->NotifyOnFree(a);
    // The common owner already passes a removal on to the components it owns, so siblings hear of
    // each other without lists of their own.
    EXPECT_EQ(a->WatcherCount(), 0);
    EXPECT_EQ(b->WatcherCount(), 0);
}

TEST_F(ComponentTest, WatchingIsMutualAndEndsWhenEitherIsFreed) {
    TComponent a(nullptr);
    auto* b = new TComponent(nullptr);
    a.NotifyOnFree(b);
    a.NotifyOnFree(b);  // a second request changes nothing
    EXPECT_EQ(a.WatcherCount(), 1);
    EXPECT_EQ(b->WatcherCount(), 1);
    // BrokenInvariant answers null when the links are sound and a text otherwise; EXPECT_STREQ
    // takes two nulls as equal and prints the text on a mismatch.
    EXPECT_STREQ(a.BrokenInvariant(), nullptr);
    EXPECT_STREQ(b->BrokenInvariant(), nullptr);
    delete b;
    EXPECT_EQ(a.WatcherCount(), 0);
    EXPECT_STREQ(a.BrokenInvariant(), nullptr);
}

// Owning, releasing, watching and freeing in turn: owner, owned and watchers stay sound after each step.
TEST_F(ComponentTest, OwnershipAndWatchingKeepTheirInvariants) {
    auto* owner = new TComponent(nullptr);
    TComponent other(nullptr);
    TComponent* a = nullptr;
    TComponent* b = nullptr;
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The steps share a and b by reference, so the pointers set by the adopting steps are there
    // for later ones and the order is fixed. Between the release and the second adoption a has no
    // owner and still watches other.
    const Step steps[] = {
        {"adopt a", [&] { a = new TComponent(owner); }},
        {"adopt b", [&] { b = new TComponent(owner); }},
        {"a watches other", [&] { a->NotifyOnFree(&other); }},
        {"b watches other", [&] { b->NotifyOnFree(&other); }},
        {"release a", [&] { owner->ReleaseComponent(a); }},
        {"other adopts a", [&] { other.AdoptComponent(a); }},
        {"free b", [&] { delete b; }},
    };
    for (const Step& step : steps) {
        step.run();
        for (const TComponent* c : {owner, &other, a}) {
            if (c) {
                EXPECT_STREQ(c->BrokenInvariant(), nullptr) << step.name;
            }
        }
    }
    // a moved to other in an earlier step, so it survives this and is the one component other owns
    // at the end.
    delete owner;
    EXPECT_STREQ(other.BrokenInvariant(), nullptr);
    EXPECT_EQ(other.OwnedCount(), 1);
}

// Writes owner_ and watchers_ directly, past the methods that keep both sides of a link in step.
// Watchers returns a reference to the pointer itself, so a test can take a list away and put it
// back.
template <>
struct TInvariantProbe<TComponent> {
    static void SetOwner(TComponent& c, TComponent* owner) { c.owner_ = owner; }
    static TList*& Watchers(TComponent& c) { return c.watchers_; }
};

// Each invariant broken by hand is reported; put back, the components are sound again.
TEST_F(ComponentTest, TheInvariantCheckReportsWhatIsBroken) {
    using Probe = TInvariantProbe<TComponent>;
    TComponent owner(nullptr), watched(nullptr);
    auto* a = new TComponent(&owner);
    // Only a's side is changed: owner still lists a, whose back pointer is now null. Each break is
    // mended before the next, since otherwise the check might report the earlier one, and the
    // destructors need sound links at the end.
    Probe::SetOwner(*a, nullptr);
    EXPECT_STREQ(owner.BrokenInvariant(), "TComponent: every owned component's owner_ is this");
    Probe::SetOwner(*a, &owner);
    owner.NotifyOnFree(&watched);
    TList* list = Probe::Watchers(watched);
    Probe::Watchers(watched) = nullptr;
    EXPECT_STREQ(owner.BrokenInvariant(), "TComponent: each watcher watches this one back");
    Probe::Watchers(watched) = list;
    // owner was the list's only entry, so watched now holds an empty list, which breaks the rule
    // that a list without entries is replaced by null.
    list->Remove(&owner);
    EXPECT_STREQ(watched.BrokenInvariant(), "TComponent: watchers_ nil or non-empty");
    list->Add(&owner);
    EXPECT_STREQ(owner.BrokenInvariant(), nullptr);
    EXPECT_STREQ(watched.BrokenInvariant(), nullptr);
}

TEST_F(ComponentTest, AFreedWatchedComponentLeavesTheWatchersListBeforeTheNoticeGoesOn) {
    auto* watcher = new TLogComponent(nullptr, "Watcher");
    auto* child = new TLogComponent(watcher, "Child");
    auto* watched = new TLogComponent(nullptr, "Watched");
    watcher->NotifyOnFree(watched);
    // Gives child sight of the watcher's count during the notice, which reaches it through
    // watcher, its owner. A count of 0 there means that watcher had unlinked watched before
    // passing the notice on.
    child->observed = watcher;
    gEvents.clear();
    delete watched;
    // Without this flag a notice that failed to arrive would skip the check in the loop and the
    // test would pass.
    bool childHeard = false;
    for (const TEvent& e : gEvents) {
        if (e.who == "Child" && e.what == "remove Watched") {
            childHeard = true;
            EXPECT_EQ(e.watcherCountOfOther, 0);
        }
    }
    EXPECT_TRUE(childHeard);
    delete watcher;
}

TEST_F(ComponentTest, FindOwnedByNameIgnoresCaseAndNeverFindsAnEmptyName) {
    TComponent owner(nullptr);
    // An unnamed component is present so that the search for an empty name has something it could
    // wrongly match.
    auto* unnamed = new TComponent(&owner);
    auto* button = new TComponent(&owner);
    button->SetName("OKButton");
    EXPECT_EQ(owner.FindOwnedByName("okbutton"), button);
    EXPECT_EQ(owner.FindOwnedByName("OKBUTTON"), button);
    EXPECT_EQ(owner.FindOwnedByName("OKButto"), nullptr);
    EXPECT_EQ(owner.FindOwnedByName(""), nullptr);
    EXPECT_EQ(unnamed->Name(), "");
}

TEST_F(ComponentTest, ANameFillsTheOwnersFieldOfThatNameAndFreeingClearsIt) {
    RegisterTestClasses();
    TTestRoot root(nullptr);
    auto* item = new TTestItem(&root);
    EXPECT_EQ(root.first, nullptr);
    item->SetName("first");
    EXPECT_EQ(root.first, item);
    // Renamed: the field of the old name keeps its value; the new name fills its own field.
    item->SetName("Second");
    EXPECT_EQ(root.first, item);
    EXPECT_EQ(root.second, item);
    delete item;
    EXPECT_EQ(root.second, nullptr);
}

TEST_F(ComponentTest, AComponentOfAnotherClassDoesNotFillATypedField) {
    TTestRoot root(nullptr);
    auto* plain = new TComponent(&root);
    plain->SetName("First");
    // The name matches but the class does not. Filling the field would leave a typed pointer to an
    // object of another class.
    EXPECT_EQ(root.first, nullptr);
}

TEST_F(ComponentTest, RegisteringAClassRegistersItsAncestorsOnce) {
    RegisterClassChain(TTestEdit::StaticClass());
    // Taken after the first registration, so the test does not depend on what others registered
    // before; repeating the class through a chain or a list must not raise it.
    const int count = RegisteredClassCount();
    for (const char* name : {"TTESTEDIT", "twincontrol", "TControl", "tcomponent", "TPersistent"}) {
        EXPECT_NE(FindRegisteredClass(name), nullptr) << name;
    }
    EXPECT_EQ(FindRegisteredClass("TWinControl"), &TWinControl::StaticClass());
    EXPECT_EQ(FindRegisteredClass("TNoSuchClass"), nullptr);
    EXPECT_EQ(FindRegisteredClass("TWinContro"), nullptr);
    RegisterClassChain(TTestEdit::StaticClass());
    RegisterClassList({&TWinControl::StaticClass(), &TTestEdit::StaticClass()});
    EXPECT_EQ(RegisteredClassCount(), count);
    EXPECT_TRUE(TTestEdit::StaticClass().InheritsFrom(TControl::StaticClass()));
    EXPECT_FALSE(TControl::StaticClass().InheritsFrom(TWinControl::StaticClass()));
}

TEST_F(ComponentTest, IdentifiersFoldOnlyAsciiLetters) {
    EXPECT_TRUE(SameIdentifier("alClient", "ALCLIENT"));
    // '[' is 0x5B and '{' is 0x7B, so a comparison that ignored bit 5 in every character would
    // make them equal.
    EXPECT_FALSE(SameIdentifier("a[", "a{"));  // these differ only in bit 5
    EXPECT_FALSE(SameIdentifier("abc", "abcd"));
}

TEST_F(ComponentTest, EnumValueOfTakesNamesWithoutCase) {
    EXPECT_EQ(EnumValueOf(*AlignType(), "ALCLIENT"), 5);
    EXPECT_EQ(EnumValueOf(*AlignType(), "alNone"), 0);
    EXPECT_EQ(EnumValueOf(*AlignType(), "alMiddle"), -1);
    EXPECT_EQ(EnumValueOf(*AlignType(), ""), -1);
    EXPECT_EQ(EnumValueOf(*BooleanType(), "true"), 1);
}

TEST_F(ComponentTest, FindPublishedPropertySearchesTheAncestorsWithoutCase) {
    const TPropInfo* p = FindPublishedProperty(TTestEdit::StaticClass(), "tabstop");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, "TabStop");
    EXPECT_NE(FindPublishedProperty(TTestEdit::StaticClass(), "NAME"), nullptr);
    EXPECT_EQ(FindPublishedProperty(TTestEdit::StaticClass(), "Nam"), nullptr);
    EXPECT_EQ(FindPublishedProperty(TComponent::StaticClass(), "Left"), nullptr);
}

TEST_F(ComponentTest, OrdinalPropertiesKeepTheirWidth) {
    TTestRoot root(nullptr);
    const TClassInfo& cls = root.ClassInfo();
    struct TCase {
        const char* name;
        int32_t written;
        int32_t read;
    };
    // The value is cut to the property's width and then read back with its sign: 0x17F in eight
    // signed bits keeps 0x7F, which is 127, while 0x18000 in sixteen keeps 0x8000, which is
    // -32768. -1 in an unsigned word reads as 65535.
    const TCase cases[] = {
        {"ByteValue", 0x1FF, 0xFF},   {"ByteValue", -1, 255},          {"ShortValue", 0x80, -128},
        {"ShortValue", 0x17F, 127},   {"SmallValue", 0x18000, -32768}, {"WordValue", -1, 65535},
        {"IntValue", INT32_MIN, INT32_MIN}, {"CharValue", 0x141, 0x41}, {"Kind", 2, 2},
    };
    for (const TCase& c : cases) {
        const TPropInfo* p = FindPublishedProperty(cls, c.name);
        ASSERT_NE(p, nullptr) << c.name;
        SetOrdinalProperty(&root, *p, c.written);
        EXPECT_EQ(GetOrdinalProperty(&root, *p), c.read) << c.name << " " << c.written;
    }
}

TEST_F(ComponentTest, AByteFieldWriteLeavesTheNeighbouringBytes) {
    TTestRoot root(nullptr);
    root.guardAfterByte = 0x5A;
    const TPropInfo* p = FindPublishedProperty(root.ClassInfo(), "ByteValue");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->writeField, nullptr);  // written through the field, not a setter
    // A four-byte store of 0x1FF would put 0xFF into the field and 0x01 into the byte after it;
    // the guard shows that one byte was written.
    SetOrdinalProperty(&root, *p, 0x1FF);
    EXPECT_EQ(root.byteValue, 0xFF);
    EXPECT_EQ(root.guardAfterByte, 0x5A);
}

TEST_F(ComponentTest, StringObjectAndEventProperties) {
    TTestRoot root(nullptr);
    const TClassInfo& cls = root.ClassInfo();
    SetStringProperty(&root, *FindPublishedProperty(cls, "Text"), "set");
    EXPECT_EQ(GetStringProperty(&root, *FindPublishedProperty(cls, "TEXT")), "set");
    // Object references take only objects of the property's class.
    TTestItem item(nullptr);
    TComponent plain(nullptr);
    auto* buddy = FindPublishedProperty(TTestItem::StaticClass(), "Buddy");
    TTestItem holder(nullptr);
    SetObjectProperty(&holder, *buddy, &item);
    EXPECT_EQ(holder.buddy, &item);
    // An object of the wrong class stores null and does not leave the earlier item in place.
    SetObjectProperty(&holder, *buddy, &plain);
    EXPECT_EQ(holder.buddy, nullptr);
    EXPECT_EQ(GetObjectProperty(&root, *FindPublishedProperty(cls, "Font")), &root.font);
    // Events take handlers of their own call signature only; nil clears.
    const TPropInfo* onPing = FindPublishedProperty(cls, "OnPing");
    const TPublishedMethod* ping = cls.FindMethod("PING");
    const TPublishedMethod* count = cls.FindMethod("Count");
    ASSERT_NE(ping, nullptr);
    ASSERT_NE(count, nullptr);
    // Count has another call signature than OnPing, so the assignment is refused; if it were
    // accepted, the event would later call it with the wrong arguments.
    SetMethodProperty(&root, *onPing, TMethod{count, &root});
    EXPECT_FALSE(MethodPropertyAssigned(&root, *onPing));
    SetMethodProperty(&root, *onPing, TMethod{ping, &root});
    ASSERT_TRUE(root.onPing);
    root.onPing(&root);
    EXPECT_EQ(root.pings, 1);
    SetMethodProperty(&root, *onPing, TMethod{});
    EXPECT_FALSE(root.onPing);
}
