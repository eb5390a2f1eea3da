// The form reader given damaged streams: a corpus of broken ones (cut short, lengths beyond the data,
// tags outside the format, nesting without end, records naming nothing), and thousands of mutated
// copies of valid forms. Each read ends normally or with EAbort, without reading outside the data.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "framework/FormBytes.h"
#include "framework/FrameworkTestSupport.h"
#include "foundation/streams/BlockStream.h"
#include "foundation/runtime/Errors.h"
#include "foundation/Mutate.h"
#include "foundation/streams/Stream.h"
#include "framework/components/FormReader.h"

using namespace form_bytes;

namespace {

// OtherError is kept apart because EAbort is the one exception a damaged stream may end with.
enum class TOutcome { Read, Aborted, OtherError };

// Reads from a copy sized exactly to the bytes: nothing after them belongs to the stream. The reader's
// invariants hold after the read, whether it ended normally or aborted.
TOutcome ReadInto(const std::string& bytes, TComponent* root) {
    // A std::string keeps a zero byte after its contents, which would hide a read one past the
    // end; a vector has no such byte.
    std::vector<char> copy(bytes.begin(), bytes.end());
    TBlockStream stream(copy.data(), static_cast<int64_t>(copy.size()));
    TReader reader(stream);
    TOutcome outcome = TOutcome::Read;
    // Finish is inside the block, so an abort while it completes the form counts too. The reader
    // is declared outside, which lets its state be checked after the exception has been caught.
    try {
        reader.ReadRootComponent(root);
        reader.Finish();
    } catch (const EAbort&) {
        outcome = TOutcome::Aborted;
    } catch (...) {
        outcome = TOutcome::OtherError;
    }
    EXPECT_STREQ(reader.BrokenInvariant(), nullptr);
    return outcome;
}

// Wraps inner in depth pairs: with depth 2, "x", "(" and ")" it gives "((x))". The parts are
// std::string because a closing zero byte passed as a plain literal would become an empty string.
std::string Nested(int depth, const std::string& inner, const std::string& open, const std::string& close) {
    std::string s = inner;
    for (int i = 0; i < depth; ++i) s = open + s + close;
    return s;
}

std::string ResourceBytes(const char* name) {
    TResourceStream stream(name, MAKEINTRESOURCEA(10));
    // The size is given explicitly because form bytes may contain zeros, at which a plain
    // conversion would stop.
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// Built from the inside out: depth 2 gives R, then N1, N0 and Leaf, so depth + 2 records are
// nested.
std::string DeepComponents(int depth) {
    std::string s = Record("TTestItem", "Leaf");
    for (int i = 0; i < depth; ++i) s = Record("TTestItem", "N" + std::to_string(i), {}, s);
    return Form(Record("TTestRoot", "R", {}, s));
}

}  // namespace

TEST(FormReaderFuzz, BrokenStreamsEndWithTheSilentAbort) {
    RegisterTestClasses();
    const std::string good = Form(Record("TTestRoot", "R", Prop("IntValue", Int8(1))));
    // Has no end tags, so a case that appends to it runs into the end of the data, while withProp
    // and withChild build complete forms around one bad part.
    const std::string head = "TPF0" + Short("TTestRoot") + Short("R");
    auto withProp = [](const std::string& props) { return Form(Record("TTestRoot", "R", props)); };
    auto withChild = [](const std::string& child) { return Form(Record("TTestRoot", "R", {}, child)); };
    struct TCase {
        const char* what;
        std::string bytes;
    };
    // Some length bytes promise more than follows: 0xC8 asks for 200 with three bytes left, 0xFF
    // for 255 with eight. Literals such as "\x03" and "abc" are kept apart because a hexadecimal
    // escape takes in every hex digit that follows and would swallow the letters.
    const TCase cases[] = {
        {"empty", ""},
        {"signature cut short", "TPF"},
        {"another signature", "TPF1" + good.substr(4)},
        {"signature only", "TPF0"},
        {"class name past the end", "TPF0\xC8TTe"},
        {"cut inside a property", good.substr(0, good.size() - 3)},
        {"no end tags", good.substr(0, good.size() - 2)},
        {"long string longer than the data", withProp(Prop("Text", "\x0C" + U32(0xFFFFFFFF) + "abc"))},
        {"binary longer than the data", withProp(Prop("X", "\x0A" + U32(0x7FFFFFFF)))},
        {"tag outside the format", withProp(Prop("X", "\x0E"))},
        {"list without end", head + Short("X") + "\x01\x02\x05"},
        {"lists nested without end", withProp(Prop("X", Nested(5000, Int8(1), "\x01", std::string(1, '\0'))))},
        {"components nested too deep", DeepComponents(200)},
        {"unregistered class", withChild(Record("TNoSuchClass", "X"))},
        {"a class that cannot be made", withChild(Record("TPersistent", "X"))},
        {"inherited record naming nothing", withChild(Record("TTestItem", "Ghost", {}, {}, 0xF1))},
        {"child position that is no integer", withChild("\xF2" + Str("x") + Record("TTestItem", "I"))},
        {"set without end", head + Short("BorderIcons") + "\x0B\x03" + "abc"},
        {"string list holding a number", withProp(Prop("Items.Strings", List({Str("a"), Int8(1)})))},
        {"identifier of a reference cut short", head + Short("ActiveControl") + "\x07\x09" + "Lat"},
        {"property name past the end", head + "\xFF" + "IntValue"},
    };
    for (const TCase& c : cases) {
        TTestRoot root(nullptr);
        EXPECT_EQ(ReadInto(c.bytes, &root), TOutcome::Aborted) << c.what;
        // The loaded list outlives a single read, so an abort has to restore it as well, or the
        // next read would start with leftovers.
        EXPECT_EQ(CurrentLoadedList(), nullptr) << c.what;
    }
}

TEST(FormReaderFuzz, NestingBelowTheCapReadsNormally) {
    RegisterTestClasses();
    TTestRoot root(nullptr);
    // Four below the cap leaves room for the root and the leaf, since DeepComponents adds two
    // levels to its argument.
    EXPECT_EQ(ReadInto(DeepComponents(kMaxFormNesting - 4), &root), TOutcome::Read);
    TTestRoot lists(nullptr);
    const std::string form =
        Form(Record("TTestRoot", "R", Prop("X", Nested(kMaxFormNesting - 4, Int8(1), "\x01", std::string(1, '\0'))) +
                                          Prop("IntValue", Int8(3))));
    EXPECT_EQ(ReadInto(form, &lists), TOutcome::Read);
    // IntValue follows the nested lists, so 3 shows that the reader left them at the right byte.
    EXPECT_EQ(lists.intValue, 3);
}

TEST(FormReaderFuzz, ComponentsAndReferencesHaveBoundedCost) {
    RegisterTestClasses();
    std::string flat;
    // The loop includes the cap itself, so it makes one child more than kMaxFormComponents.
    for (int i = 0; i <= kMaxFormComponents; ++i) flat += Record("TTestItem", {});
    TTestRoot tooMany(nullptr);
    EXPECT_EQ(ReadInto(Form(Record("TTestRoot", "R", {}, flat)), &tooMany), TOutcome::Aborted);
    // Fifty thousand references into a form of a thousand components resolve without a search of the components
    // per reference: no more names are compared than the form has components and references.
    std::string items;
    for (int i = 0; i < 1000; ++i) items += Record("TTestItem", "I" + std::to_string(i));
    std::string refs;
    // These stand among the root's own properties, ahead of the item records, so they must wait
    // until the items are made. Reference 0 names I0 and reference 49999 names I999.
    for (int i = 0; i < 50000; ++i) refs += Prop("ActiveControl", Ident("I" + std::to_string(i % 1000)));
    TTestRoot many(nullptr);
    const int64_t compared = OwnedNamesCompared();
    EXPECT_EQ(ReadInto(Form(Record("TTestRoot", "R", refs, items)), &many), TOutcome::Read);
    // The counter runs on across reads, hence the difference. The limit is 51000, where a search
    // of the components per reference could compare up to 50 million names.
    EXPECT_LE(OwnedNamesCompared() - compared, 1000 + 50000);
    EXPECT_EQ(many.activeControl, many.FindOwnedByName("I0"));  // the first entry is resolved last
}

// Mutated copies of the valid test forms, each read into a fresh root of its class.
TEST(FormReaderFuzz, MutatedFormsEndCleanly) {
    RegisterTestClasses();
    struct TValid {
        std::string bytes;
        const TClassInfo* cls;
    };
    const std::vector<TValid> valid = {
        {ResourceBytes("TVALUESROOT"), &TValuesRoot::StaticClass()},
        {ResourceBytes("TFIXUPROOT"), &TFixupRoot::StaticClass()},
        {ResourceBytes("TCONTROLSFORM"), &TControlsForm::StaticClass()},
        {Form(Record("TTestRoot", "R", Prop("Items.Strings", List({Str("a"), LStr("b")})) + Prop("X", Binary("xyz")) +
                                           Prop("Y", Extended()) + Prop("BorderIcons", Set({"biHelp"})),
                     Record("TTestItem", "I", Prop("Ref", Ident("R"))))),
         &TTestRoot::StaticClass()},
    };
    for (const TValid& v : valid) ASSERT_GT(v.bytes.size(), 20u);
    TMutator m(20240611);
    int read = 0, aborted = 0, other = 0;
    RunIterations(10000, [&](int i) {
        const TValid& v = valid[static_cast<size_t>(i) % valid.size()];
        const std::string bad = m.Mutate(v.bytes);
        TComponent* root = v.cls->Create(nullptr);
        switch (ReadInto(bad, root)) {
            case TOutcome::Read: ++read; break;
            case TOutcome::Aborted: ++aborted; break;
            case TOutcome::OtherError: ++other; break;
        }
        delete root;
    });
    EXPECT_EQ(other, 0);
    // Both outcomes must occur: without aborts the mutations would be too mild to test the error
    // paths, and without normal reads they would be too harsh to reach far into a form.
    EXPECT_GT(aborted, 0);
    EXPECT_GT(read, 0);
    EXPECT_EQ(CurrentLoadedList(), nullptr);
}

// Sets these three counters only; bufEnd_ and bufSize_ stay as the reader left them.
template <>
struct TInvariantProbe<TReader> {
    static void Set(TReader& r, int bufPos, int nesting, int components) {
        r.bufPos_ = bufPos;
        r.nesting_ = nesting;
        r.components_ = components;
    }
};

// Each invariant broken by hand is reported.
TEST(FormReaderFuzz, TheInvariantCheckReportsWhatIsBroken) {
    const std::string bytes = "TPF0";
    TBlockStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    TReader reader(stream);
    // Nothing has been read yet, so a bufPos_ of 1 already lies beyond bufEnd_. The last case puts
    // both counters exactly at their caps, which is still allowed.
    struct Case {
        int bufPos, nesting, components;
        const char* expected;
    } cases[] = {
        {1, 0, 0, "TReader: 0 <= bufPos_ <= bufEnd_ <= bufSize_"},
        {-1, 0, 0, "TReader: 0 <= bufPos_ <= bufEnd_ <= bufSize_"},
        {0, kMaxFormNesting + 1, 0, "TReader: 0 <= nesting_ <= kMaxFormNesting"},
        {0, -1, 0, "TReader: 0 <= nesting_ <= kMaxFormNesting"},
        {0, 0, kMaxFormComponents + 1, "TReader: components_ <= kMaxFormComponents"},
        {0, kMaxFormNesting, kMaxFormComponents, nullptr},
    };
    for (const Case& c : cases) {
        TInvariantProbe<TReader>::Set(reader, c.bufPos, c.nesting, c.components);
        EXPECT_STREQ(reader.BrokenInvariant(), c.expected) << c.bufPos << "/" << c.nesting << "/" << c.components;
    }
    // Puts sound values back before the reader is destroyed.
    TInvariantProbe<TReader>::Set(reader, 0, 0, 0);
}
