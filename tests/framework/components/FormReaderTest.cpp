// The form reader: every value tag into published properties, unknown properties skipped whole,
// references resolved before AfterFormLoad, the resources of a class chain with inherited records,
// loaded lists that nest, and every compiled test form read back in full.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "framework/FormBytes.h"
#include "framework/FrameworkTestSupport.h"
#include "foundation/streams/BlockStream.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/runtime/Errors.h"
#include "foundation/List.h"
#include "foundation/streams/Stream.h"
#include "framework/components/FormReader.h"
#include "framework/components/PropInfo.h"

using namespace form_bytes;

namespace {

// Form streams, either built in memory with the byte helpers or compiled into the test executable,
// are read into root components, and the resulting properties, ownership, loading state and stream
// position are checked. ReadBytes feeds one in-memory stream to ReadFormResource, while
// ReadFormResources works along the class chain up to a stop class. The order in which components
// finish is seen through AfterLoadLog, which the tests share and the fixture empties before each
// one. The last part parses the compiled forms a second time with its own small walker, SkipValue
// and WalkRecord, and compares the records it finds with the components the reader made.
class FormReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        // The log tests compare the whole list, so one entry left over from an earlier test would
        // make them fail.
        AfterLoadLog().clear();
    }
};

// Reads a form stream made in memory into root; answers the stream position afterwards.
int64_t ReadBytes(const std::string& bytes, TComponent* root) {
    // The length is passed explicitly because form data holds zero bytes, at which a C string
    // would seem to end.
    TBlockStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    ReadFormResource(stream, root);
    // Callers compare this with the size of the form data: a smaller value means bytes were left
    // unread, a larger one that the reader ran past the end.
    return stream.Position();
}

}  // namespace

TEST_F(FormReaderTest, EveryValueTagReachesItsProperty) {
    TValuesRoot root(nullptr);
    ASSERT_TRUE(ReadFormResources(&root, TComponent::StaticClass()));
    EXPECT_EQ(root.Name(), "Values");
    EXPECT_EQ(root.intValue, -123456);
    EXPECT_EQ(root.shortValue, -5);
    // 200 does not fit a signed byte, so a reader that extended the sign would store the wrong
    // number or none. The same goes for 65000 below in 16 bits.
    EXPECT_EQ(root.byteValue, 200);
    EXPECT_EQ(root.smallValue, -1234);  // the identifier given to it later was skipped
    EXPECT_EQ(root.wordValue, 65000);
    EXPECT_EQ(root.charValue, 'Z');
    EXPECT_EQ(root.kind, kaGamma);
    EXPECT_TRUE(root.flag);
    EXPECT_EQ(root.icons, 0x09);  // biSystemMenu and biHelp; the unknown element is ignored
    EXPECT_EQ(root.text, "After the long one");
    EXPECT_EQ(root.caption, "Caf\xE9 A&");
    ASSERT_TRUE(root.onPing);
    // Calling the event proves that it is bound to this very root and not merely set: its counter
    // goes from 0 to 1.
    root.onPing(&root);
    EXPECT_EQ(root.pings, 1);
    EXPECT_FALSE(root.onCount);  // an unknown handler name leaves the event unassigned
    ASSERT_EQ(root.items.Count(), 3);
    EXPECT_EQ(root.items[0], "One");
    EXPECT_EQ(root.items[2], "Three");
    EXPECT_EQ(root.font.GetStyle(), fsBold | fsUnderline);
    EXPECT_EQ(root.font.GetSize(), 14);
    ASSERT_NE(root.first, nullptr);
    ASSERT_NE(root.second, nullptr);
    EXPECT_EQ(root.first->value, 1);
    EXPECT_EQ(root.second->value, 2);
    // The reference has to point at the same object the root's own field holds, not at a second
    // component with equal values.
    EXPECT_EQ(root.second->buddy, root.first);
    EXPECT_FALSE(root.IsLoading());
    EXPECT_FALSE(root.first->IsLoading());
    // The root completes first and then its children, in the order given here.
    EXPECT_EQ(AfterLoadLog(), (std::vector<std::string>{"Values", "First", "Second"}));
}

TEST_F(FormReaderTest, AnUnknownPropertyWithALongStringIsSkippedAndTheNextOneRead) {
    TTestRoot root(nullptr);
    // 300 characters are more than a one-byte length can hold (at most 255), so the skip has to
    // honour the wider length. Skipping too few bytes would leave the reader among the x
    // characters and the two properties after it would be lost.
    const std::string form = Form(Record("TTestRoot", "R",
                                         Prop("NoSuchProperty", LStr(std::string(300, 'x'))) +
                                             Prop("IntValue", Int16(777)) + Prop("Text", Str("next"))));
    EXPECT_EQ(ReadBytes(form, &root), static_cast<int64_t>(form.size()));
    EXPECT_EQ(root.intValue, 777);
    EXPECT_EQ(root.text, "next");
}

TEST_F(FormReaderTest, ValuesOfAnotherKindAreSkippedAndThePropertyKeepsItsValue) {
    TTestRoot root(nullptr);
    // The starting values are set by hand so that a wrongly stored 0 or empty string would show.
    root.intValue = 5;
    root.kind = kaBeta;
    root.charValue = 'q';
    root.icons = 0x05;
    root.text = "kept";
    root.items.Add("old");
    // Most of these values have a kind or a name their property cannot take. ShortValue comes last
    // as a probe: it reads as 9 only when each value before it was passed over with exactly its
    // own number of bytes.
    const std::string form = Form(Record(
        "TTestRoot", "R",
        Prop("IntValue", Ident("clBtnFace")) + Prop("IntValue", Str("12")) + Prop("Kind", Ident("kaNoSuch")) +
            Prop("Kind", Int8(2)) + Prop("CharValue", Str("two")) + Prop("Text", Int8(3)) +
            Prop("Text", List({Str("a")})) + Prop("Flag", Str("yes")) + Prop("BorderIcons", Set({})) +
            Prop("ActiveControl", Int8(1)) + Prop("Font.NoSuch.Style", Set({"fsBold"})) +
            Prop("Text.Length", Int8(1)) + Prop("Items.Strings", Int8(5)) + Prop("ShortValue", Int8(9))));
    EXPECT_EQ(ReadBytes(form, &root), static_cast<int64_t>(form.size()));
    // Neither the identifier nor the string "12" is converted to a number, so 5 stays.
    EXPECT_EQ(root.intValue, 5);
    EXPECT_EQ(root.kind, kaBeta);   // an unknown name stores nothing (not -1)
    EXPECT_EQ(root.charValue, 'q');  // a string of two characters is no character
    EXPECT_EQ(root.text, "kept");
    EXPECT_FALSE(root.flag);
    EXPECT_EQ(root.icons, 0);  // a set with no elements stores 0
    // The path "Font.NoSuch.Style" breaks at its middle part, and the style must not land on the
    // font itself.
    EXPECT_EQ(root.font.GetStyle(), 0);
    EXPECT_EQ(root.items.Count(), 0);  // strings stored as something else than a list: none
    EXPECT_EQ(root.shortValue, 9);     // and what follows is read correctly
}

TEST_F(FormReaderTest, NilClearsAnEventAndAReference) {
    TTestRoot root(nullptr);
    // Both the event and the reference are set first, otherwise the test would pass without the
    // nil values doing anything.
    root.onPing = [](TObject*) {};
    TComponent other(nullptr);
    root.activeControl = &other;
    const std::string form = Form(Record("TTestRoot", "R", Prop("OnPing", Nil()) + Prop("ActiveControl", Nil())));
    ReadBytes(form, &root);
    EXPECT_FALSE(root.onPing);
    EXPECT_EQ(root.activeControl, nullptr);
}

TEST_F(FormReaderTest, ReferencesResolveBeforeAfterFormLoad) {
    TFixupRoot root(nullptr);
    ASSERT_TRUE(ReadFormResources(&root, TComponent::StaticClass()));
    // The lookup goes by component name among what the root owns; the cast gives null for a
    // missing or differently typed component, which the assertion below catches before any use.
    auto* early = dynamic_cast<TTestItem*>(root.FindOwnedByName("Early"));
    auto* later = dynamic_cast<TTestItem*>(root.FindOwnedByName("Later"));
    auto* wrong = dynamic_cast<TTestItem*>(root.FindOwnedByName("WrongClass"));
    ASSERT_TRUE(early && later && wrong);
    EXPECT_EQ(root.activeControl, later);
    EXPECT_TRUE(root.afterLoadSawActive);
    // The root noted this pointer inside its own AfterFormLoad, so the check covers the moment of
    // the call and not just the final state.
    EXPECT_EQ(root.activeAtAfterLoad, later);  // a component defined later, resolved in time
    EXPECT_EQ(early->ref, later);
    EXPECT_EQ(early->buddy, nullptr);  // no component of that name
    EXPECT_EQ(later->buddy, early);
    EXPECT_EQ(later->ref, nullptr);    // the root is not one of its own components
    EXPECT_EQ(wrong->buddy, nullptr);  // a component of another class than the property's
}

TEST_F(FormReaderTest, AReaderWithoutAnEnclosingListRunsAfterFormLoadAfterTheReferences) {
    TTestRoot root(nullptr);
    // ActiveControl names "Item" before the record of "Item" has been read, so the reference
    // cannot be resolved on the spot. No TLoadedListScope is open here, which means that
    // ReadFormResource has to resolve it and run AfterFormLoad itself before it returns.
    const std::string form =
        Form(Record("TTestRoot", "R", Prop("ActiveControl", Ident("Item")), Record("TTestItem", "Item")));
    ReadBytes(form, &root);
    EXPECT_TRUE(root.afterLoadSawActive);
    EXPECT_NE(root.activeAtAfterLoad, nullptr);
    EXPECT_EQ(AfterLoadLog(), (std::vector<std::string>{"R", "Item"}));
}

TEST_F(FormReaderTest, TheClassChainIsReadBaseFirstWithInheritedRecords) {
    TDerivedRoot root(nullptr);
    ASSERT_TRUE(ReadFormResources(&root, TComponent::StaticClass()));
    EXPECT_EQ(root.Name(), "Derived");
    // The derived resource is read last, so its 2 wins, while Text keeps what the base resource
    // stored.
    EXPECT_EQ(root.intValue, 2);
    EXPECT_EQ(root.text, "base");
    // "Shared" appears in both resources. Had its second record made a new component instead of
    // finding the first, the count would be 3.
    ASSERT_EQ(root.OwnedCount(), 2);
    auto* shared = dynamic_cast<TTestItem*>(root.FindOwnedByName("Shared"));
    auto* extra = dynamic_cast<TTestItem*>(root.FindOwnedByName("Extra"));
    ASSERT_TRUE(shared && extra);
    EXPECT_EQ(shared->value, 20);
    EXPECT_EQ(extra->value, 30);
    EXPECT_EQ(extra->ref, shared);
    // Each component completes once, though two resources named the root and "Shared".
    EXPECT_EQ(AfterLoadLog(), (std::vector<std::string>{"Derived", "Shared", "Extra"}));
}

TEST_F(FormReaderTest, AClassWithoutAResourceReadsItsParentsAndOneWithNeitherKeepsItsDefaults) {
    TOnlyBaseRoot inherits(nullptr);
    // The result tells whether a resource was read somewhere along the chain, so it is true even
    // though the class has none of its own.
    EXPECT_TRUE(ReadFormResources(&inherits, TComponent::StaticClass()));
    EXPECT_EQ(inherits.intValue, 1);
    ASSERT_NE(inherits.FindOwnedByName("Shared"), nullptr);
    TNoResourceRoot empty(nullptr);
    // Finding no resource is reported by the false result alone; the root stays usable with the
    // values its constructor gave it.
    EXPECT_FALSE(ReadFormResources(&empty, TComponent::StaticClass()));
    EXPECT_EQ(empty.text, "default");
    EXPECT_EQ(empty.OwnedCount(), 0);
    // The stop class ends the chain: TBaseRoot's resource is not read below it.
    TOnlyBaseRoot stopped(nullptr);
    EXPECT_FALSE(ReadFormResources(&stopped, TBaseRoot::StaticClass()));
    EXPECT_EQ(stopped.OwnedCount(), 0);
}

TEST_F(FormReaderTest, TheStreamStandsRightAfterTheFormData) {
    TTestRoot root(nullptr);
    const std::string form = Form(Record("TTestRoot", "R", Prop("IntValue", Int8(1))));
    // The form has to end at its own closing bytes and not at the end of the stream, so that a
    // caller can store further data behind it.
    const std::string withTail = form + "TRAILING BYTES";
    EXPECT_EQ(ReadBytes(withTail, &root), static_cast<int64_t>(form.size()));
}

TEST_F(FormReaderTest, WithoutARootTheRecordsClassIsMade) {
    const std::string form = Form(Record("TTestItem", "Made", Prop("Value", Int8(4))));
    TBlockStream stream(form.data(), static_cast<int64_t>(form.size()));
    // With a null root the reader looks up the class by the name in the record, which works only
    // for registered classes; the fixture has seen to that.
    TComponent* made = ReadFormResource(stream, nullptr);
    ASSERT_NE(made, nullptr);
    auto* item = dynamic_cast<TTestItem*>(made);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->value, 4);
    EXPECT_EQ(item->Name(), "Made");
    // The component was made without an owner, so the caller has to free it.
    delete made;
}

TEST_F(FormReaderTest, APrefixMarksInheritedRecordsAndCarriesAChildPosition) {
    TTestRoot root(nullptr);
    auto* existing = new TTestItem(&root);
    // An inherited record finds its component by name, so the name has to be set before the read.
    existing->SetName("Existing");
    // A first byte with the high half 0xF is a prefix: bit 0 marks an inherited record and bit 1
    // says that a child position follows. So 0xF1 updates "Existing", and 0xF2 needs a value right
    // behind it. That is why Int8(5) is inserted at index 1, between the prefix and the class
    // name.
    const std::string form = Form(Record(
        "TTestRoot", "R", {},
        Record("TTestItem", "Existing", Prop("Value", Int8(8)), {}, 0xF1) +
            Record("TTestItem", "Positioned", Prop("Value", Int8(9)), {}, 0xF2).insert(1, Int8(5))));
    ReadBytes(form, &root);
    EXPECT_EQ(existing->value, 8);
    // One component was there before and one was made; a third would mean that the inherited
    // record had created a duplicate.
    EXPECT_EQ(root.OwnedCount(), 2);
    auto* positioned = dynamic_cast<TTestItem*>(root.FindOwnedByName("Positioned"));
    ASSERT_NE(positioned, nullptr);
    EXPECT_EQ(positioned->value, 9);
}

namespace {

// Reads another form while its own record is read: the inner form completes on its own.
class TNestingItem : public TTestItem {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TNestingItem(TComponent* owner) : TTestItem(owner) {}
    // The inner form is read in the middle of the outer one, and both states are noted at once,
    // because after the outer read has ended they would no longer tell the two cases apart.
    void ReadFromForm(TReader& reader) override {
        TTestItem::ReadFromForm(reader);
        // It has no owner, so the destructor deletes it.
        inner = new TOnlyBaseRoot(nullptr);
        ReadFormResources(inner, TComponent::StaticClass());
        innerCompleted = !inner->IsLoading();
        outerStillLoading = Owner() && Owner()->IsLoading();
    }
    ~TNestingItem() override { delete inner; }
    TOnlyBaseRoot* inner = nullptr;
    bool innerCompleted = false;
    bool outerStillLoading = false;
};

// The description is built on the first call, which in turn builds the parent's, so the order in
// which static objects are initialised does not matter. The creator lets the reader make the item
// from its class name alone.
const TClassInfo& TNestingItem::StaticClass() {
    static const TClassInfo info("TNestingItem", &TTestItem::StaticClass(), ClassCreator<TNestingItem>());
    return info;
}

}  // namespace

TEST_F(FormReaderTest, AFormReadDuringAnotherGetsItsOwnLoadedList) {
    // This class is private to the test file, so the shared registration does not cover it, and
    // without this call the record "Nest" could not be made.
    RegisterClassChain(TNestingItem::StaticClass());
    TTestRoot root(nullptr);
    const std::string form = Form(Record("TTestRoot", "Outer", {}, Record("TNestingItem", "Nest")));
    {
        // An open scope collects the outer form's components and puts off their AfterFormLoad
        // until RunAfterFormLoad is called. The braces end the scope before the check that no list
        // is current any more.
        TLoadedListScope scope;
        TBlockStream stream(form.data(), static_cast<int64_t>(form.size()));
        ReadFormResource(stream, &root);
        auto* nest = dynamic_cast<TNestingItem*>(root.FindOwnedByName("Nest"));
        ASSERT_NE(nest, nullptr);
        EXPECT_TRUE(nest->innerCompleted);
        EXPECT_TRUE(nest->outerStillLoading);
        // The inner read had a list of its own in front of this one; afterwards the outer list
        // must be current again.
        EXPECT_EQ(CurrentLoadedList(), &scope.List());
        scope.RunAfterFormLoad();
    }
    EXPECT_EQ(CurrentLoadedList(), nullptr);
    // The inner form finished while the outer one was still being read, so its two names come
    // first.
    EXPECT_EQ(AfterLoadLog(), (std::vector<std::string>{"Base", "Shared", "Outer", "Nest"}));
}

TEST_F(FormReaderTest, AComponentFreedBeforeAfterFormLoadIsPassedOver) {
    TLoadedListScope scope;
    auto* a = new TTestItem(nullptr);
    auto* b = new TTestItem(nullptr);
    a->SetName("A");
    b->SetName("B");
    // No reader is involved here, so the loading state is set by hand, as the list would find it
    // after a real read.
    a->SetStateBits(csLoading);
    b->SetStateBits(csLoading);
    scope.List().Add(a);
    scope.List().Add(b);
    // The list still held this component, so its deletion has to take it out; otherwise the next
    // call would run through a dangling pointer.
    delete a;
    scope.RunAfterFormLoad();
    EXPECT_EQ(AfterLoadLog(), (std::vector<std::string>{"B"}));
    delete b;
}

// ---------------------------------------------------------------- every compiled test form

namespace {

// The head of one record as the walker sees it; inherited comes from bit 0 of the prefix and is
// false when there is no prefix.
struct TRecordInfo {
    std::string cls;
    std::string name;
    bool inherited;
};

// An independent walk over a form resource: the records it holds, or false when it is malformed.
int Peek(TByteReader& r) {
    // The result is an int so that -1, for no more data, stays distinct from a 0 byte, which ends
    // a list.
    if (!r.Ok() || r.Remaining() == 0) return -1;
    const uint8_t b = r.U8();
    r.Seek(r.Pos() - 1);
    return b;
}

// Reads one tag and steps over its payload, calling itself for the elements of a list. It answers
// false for an unknown tag, for data that ends early and for nesting deeper than 64, which bounds
// the recursion on malformed input.
bool SkipValue(TByteReader& r, int depth) {
    if (depth > 64) return false;
    const uint8_t tag = r.U8();
    switch (tag) {
        case 0:
        case 8:
        case 9:
        case 13: return r.Ok();
        case 1:
            // List elements carry their own tags, so the next byte is only looked at and left for
            // the inner call. A 0 ends the list and is consumed after the loop; an empty list is
            // that 0 alone.
            for (int next; (next = Peek(r)) != 0;) {
                if (next < 0 || !SkipValue(r, depth + 1)) return false;
            }
            r.U8();
            return r.Ok();
        case 2: r.Skip(1); return r.Ok();
        case 3: r.Skip(2); return r.Ok();
        case 4: r.Skip(4); return r.Ok();
        case 5: r.Skip(10); return r.Ok();
        case 6:
        // The length is read before the skip starts, so a text of 5 characters takes 6 bytes after
        // the tag.
        case 7: r.Skip(r.U8()); return r.Ok();
        case 10:
        // The same layout with a four-byte length: the 300 characters of the long string test
        // would take 304 bytes after the tag.
        case 12: r.Skip(r.U32()); return r.Ok();
        case 11:
            // A set is a row of short strings ended by an empty one: "fsBold" is the byte 6, six
            // characters and then the closing 0.
            for (uint8_t n; r.Ok() && (n = r.U8()) != 0;) r.Skip(n);
            return r.Ok();
    }
    // The size of an unknown value cannot be known, so the walk cannot go on from here.
    return false;
}

// An empty string is the answer both for a length of 0 and for missing bytes; the callers learn of
// a failure from their next read.
std::string ShortAt(TByteReader& r) {
    const uint8_t n = r.U8();
    const uint8_t* p = r.Bytes(n);
    return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
}

// Reads prefix, class name, component name, properties and then child records, calling itself for
// each child. A record is added before its children, so element 0 is the root.
bool WalkRecord(TByteReader& r, std::vector<TRecordInfo>& out, int depth) {
    if (depth > 64 || r.Remaining() == 0) return false;
    bool inherited = false;
    const uint8_t* peek = r.Bytes(1);
    if (!peek) return false;
    // Without a prefix this byte is already the length of the class name, so the reader steps back
    // over it. 0xF3 would mean both: inherited, and followed by a position.
    if ((*peek & 0xF0) == 0xF0) {
        inherited = (*peek & 1) != 0;
        if ((*peek & 2) && !SkipValue(r, depth)) return false;
    } else {
        r.Seek(r.Pos() - 1);
    }
    // The braces guarantee evaluation from left to right, so the class is read before the name.
    // Arguments of an ordinary function call have no such fixed order.
    TRecordInfo info{ShortAt(r), ShortAt(r), inherited};
    out.push_back(info);
    for (;;) {
        const uint8_t* next = r.Bytes(1);
        if (!next) return false;
        // A property starts with its name, so a 0 here is an empty name and ends the properties.
        if (*next == 0) break;
        r.Seek(r.Pos() - 1);
        ShortAt(r);
        if (!SkipValue(r, depth + 1)) return false;
    }
    for (;;) {
        const uint8_t* next = r.Bytes(1);
        if (!next) return false;
        // The children end with a 0 as well; a record without children has just that byte.
        if (*next == 0) return r.Ok();
        r.Seek(r.Pos() - 1);
        if (!WalkRecord(r, out, depth + 1)) return false;
    }
}

BOOL CALLBACK CollectFormName(HMODULE, LPCSTR, LPSTR name, LONG_PTR data) {
    // A resource known by number has no text behind the pointer, and copying it as a string would
    // read from a meaningless address.
    if (!IS_INTRESOURCE(name)) reinterpret_cast<std::vector<std::string>*>(data)->push_back(name);
    return TRUE;
}

}  // namespace

// Each form resource of the test executable, read into a root of the class it names (after its
// ancestors' resources, for the inherited records), is consumed to its last byte and makes or finds
// every record it holds, of the class the record names.
TEST_F(FormReaderTest, EveryCompiledTestFormReadsBackInFull) {
    std::vector<std::string> names;
    EnumResourceNamesA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(10), &CollectFormName,
                       reinterpret_cast<LONG_PTR>(&names));
    int forms = 0;
    for (const std::string& name : names) {
        TResourceStream stream(name.c_str(), MAKEINTRESOURCEA(10));
        const auto* data = static_cast<const uint8_t*>(stream.Memory());
        const size_t size = static_cast<size_t>(stream.Size());
        // Other resources of the same type share the executable; only those starting with the form
        // signature count. The size is tested first so that the comparison never reads past a
        // shorter one.
        if (size < 4 || std::string(reinterpret_cast<const char*>(data), 4) != "TPF0") continue;
        ++forms;
        SCOPED_TRACE(name);
        std::vector<TRecordInfo> records;
        // The walker starts behind the four signature bytes, whereas the form reader later gets
        // the stream from its beginning.
        TByteReader walker(data + 4, size - 4);
        ASSERT_TRUE(WalkRecord(walker, records, 0));
        EXPECT_EQ(walker.Remaining(), 0u);
        const TClassInfo* cls = FindRegisteredClass(records[0].cls);
        ASSERT_NE(cls, nullptr);
        TComponent* root = cls->Create(nullptr);
        ASSERT_TRUE(SameIdentifier(root->ClassName(), name));
        {
            // One scope spans the ancestors' resources and the form itself, so AfterFormLoad runs
            // only when both have been read.
            TLoadedListScope scope;
            // The ancestors come first because an inherited record needs the component that they
            // create.
            if (cls->Parent()) ReadClassResources(root, *cls->Parent(), TComponent::StaticClass());
            ReadFormResource(stream, root);
            scope.RunAfterFormLoad();
        }
        EXPECT_EQ(stream.Position(), static_cast<int64_t>(size));
        EXPECT_EQ(root->Name(), records[0].name);
        // Element 0 is the root, which is not among its own components.
        for (size_t i = 1; i < records.size(); ++i) {
            TComponent* c = root->FindOwnedByName(records[i].name);
            ASSERT_NE(c, nullptr) << records[i].name;
            // An inherited component was made by an ancestor's resource, so its class is not
            // compared with this record.
            if (!records[i].inherited) {
                EXPECT_TRUE(SameIdentifier(c->ClassName(), records[i].cls));
            }
            EXPECT_FALSE(c->IsLoading());
        }
        delete root;
    }
    // The exact number keeps the test from passing with no forms found at all; it has to change
    // when a form is added to or removed from the test executable.
    EXPECT_EQ(forms, 13);
}

// ---------------------------------------------------------------- forms of controls

TEST_F(FormReaderTest, AControlsFormSetsControlPropertiesFontsAndParents) {
    TControlsForm form(nullptr);
    // Reading stops at TWinControl, so the chain covers the form classes below it.
    ASSERT_TRUE(ReadFormResources(&form, TWinControl::StaticClass()));
    EXPECT_EQ(form.GetCaption(), "Controls");
    EXPECT_EQ(form.Width(), 400);
    EXPECT_EQ(form.Color(), 0xFFFFFF);
    EXPECT_FALSE(form.ParentColor());
    EXPECT_EQ(form.Font().GetStyle(), fsBold);
    ASSERT_NE(form.top10, nullptr);
    EXPECT_EQ(form.top10->Parent(), &form);
    auto* middle = dynamic_cast<TTestPanel*>(form.FindOwnedByName("Middle"));
    auto* label = dynamic_cast<TTestGraphic*>(form.FindOwnedByName("Label1"));
    auto* inner = dynamic_cast<TTestGraphic*>(form.FindOwnedByName("Inner"));
    auto* leftPane = dynamic_cast<TTestPanel*>(form.FindOwnedByName("LeftPane"));
    ASSERT_TRUE(middle && label && inner && leftPane);
    EXPECT_EQ(middle->Font().GetStyle(), fsItalic);  // "Font.Style" on a control sets its own font
    EXPECT_EQ(label->Parent(), middle);
    // "Inner" is found through the form, which owns it, though its parent is the pane: ownership
    // stays with the root however deep a control is nested.
    EXPECT_EQ(inner->Parent(), leftPane);
    EXPECT_EQ(inner->Hint(), "An inner control");
    EXPECT_EQ(label->GetCaption(), "&Name");
    EXPECT_EQ(label->Color(), 0xFFFFFF);  // the parent's colour, passed down once reading was over
    ASSERT_TRUE(label->OnClick);
    label->OnClick(label);
    EXPECT_EQ(form.labelClicks, 1);
    EXPECT_FALSE(label->OnDblClick);
    EXPECT_EQ(form.ControlCount(), 5);
    // Both counts are 5, so the form's direct children are all windowed; the graphic controls sit
    // inside the panels and are not counted here.
    EXPECT_EQ(form.WindowedCount(), 5);
    // The tab order read from the resource, applied once the children were all read.
    EXPECT_EQ(form.TabListItem(0)->Name(), "Top10");
    EXPECT_EQ(form.TabListItem(1)->Name(), "Top30");
    EXPECT_EQ(form.TabListItem(2)->Name(), "Bottom50");
    EXPECT_TRUE(form.TabListItem(2)->TabStop());
    // A reading bit left set would make the control go on behaving as if its form were still being
    // read.
    EXPECT_EQ(form.top10->ControlState() & csReadingState, 0);
}
