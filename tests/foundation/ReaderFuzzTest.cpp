// The readers of untrusted bytes fed thousands of mutated copies of valid inputs (bit flips, cuts,
// inserted and overwritten bytes): each must return cleanly, within its bounds, and never hand back
// damaged data as good. Each loop runs a fixed number of times from a fixed seed.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "Mutate.h"
#include "TestFolder.h"
#include "ZipBuilder.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/streams/BlockStream.h"
#include "foundation/zip/Compression.h"
#include "foundation/program/DataPlugin.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/Files.h"
#include "foundation/streams/Stream.h"
#include "foundation/xml/Xml.h"
#include "foundation/zip/Zip.h"

namespace {

// Builds valid inputs for each reader, then in every round mutates one and hands the copy to the
// reader. A mutated input may be accepted or refused; what counts is that reported positions,
// ranges, names and contents stay consistent. Counters outside the loops are checked at the end:
// damagedButAccepted must stay zero, while extracted, maxDepthSeen and opened must grow, or the
// loops would have tested little beyond early refusals. TSilentBoxes answers questions with OK, so
// that no round waits for a user.
constexpr int kIterations = 4000;
constexpr int kPluginIterations = 1500;  // each one writes its file

// Builds repeatable text from a linear congruential generator whose 32-bit overflow is intended.
// The low bits of such a generator repeat quickly, so the word is picked from bit 16 up: seed 1
// becomes 1103527590, shifted 16838, and 16838 % 5 = 3 gives "delta\r\n". Whole words are
// appended, so the result can exceed n by up to 6 bytes.
std::string Words(size_t n, uint32_t seed) {
    static const char* const kWords[] = {"alpha ", "beta ", "gamma ", "delta\r\n", "\xC3\xA9t\xC3\xA9 "};
    std::string s;
    while (s.size() < n) {
        seed = seed * 1103515245 + 12345;
        s += kWords[(seed >> 16) % 5];
    }
    return s;
}

std::string Bytes(const TMemoryStream& m) {
    return std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
}

// Install returns the services it replaces, so the constructor saves and swaps in one step and the
// destructor puts the old ones back. Nested scopes therefore unwind in the right order.
class TSilentBoxes {
public:
    TSilentBoxes() : old_(Install<TAskUserServices>({&AnswerOK})) {}
    ~TSilentBoxes() { Install<TAskUserServices>(old_); }

private:
    static int AnswerOK(const std::string&, TMsgKind, uint16_t) { return mrOK; }
    TAskUserServices old_;
};

}  // namespace

TEST(ReaderFuzz, ZlibInflate) {
    const std::vector<std::string> originals = {Words(3000, 1), Words(70000, 2), std::string(20000, '\0'), "x", ""};
    std::vector<std::string> valid;
    for (const std::string& o : originals) valid.push_back(Bytes(*DeflateToStream(o.data(), o.size())));
    TMutator m(12345);
    int damagedButAccepted = 0;
    RunIterations(kIterations, [&](int i) {
        // valid and originals run in parallel, so the same k finds the text that the mutated
        // stream came from.
        const size_t k = static_cast<size_t>(i) % valid.size();
        const std::string bad = m.Mutate(valid[k]);
        auto out = InflateToStream(bad.data(), bad.size());
        const std::string got = Bytes(*out);
        // An empty result counts as a refusal. The exact original is also accepted, because a
        // mutation can leave the data intact, for instance when two flips hit the same bit.
        if (!got.empty() && got != originals[k]) ++damagedButAccepted;
        // The adapter itself, in small reads, with the limit at the mutated size.
        TBlockStream source(bad.data(), static_cast<int64_t>(bad.size()));
        TZDecompressionStream z(source);
        z.SetReadLimit(static_cast<int64_t>(bad.size()));
        // A small odd size makes the adapter resume often: the 70000-byte text takes at least 91
        // reads.
        char buf[777];
        int32_t n;
        int64_t total = 0;
        while ((n = z.Read(buf, sizeof buf)) > 0) total += n;
        EXPECT_LE(source.Position(), static_cast<int64_t>(bad.size()));
        // The loop ends on zero or a negative count, and the two must not be confused: zero has to
        // mean a complete stream, negative a failed one.
        EXPECT_TRUE(n == 0 ? z.Finished() : z.Failed());
    });
    EXPECT_EQ(damagedButAccepted, 0);
}

TEST(ReaderFuzz, ZipArchives) {
    TestFolder dir;
    TSilentBoxes boxes;
    // Valid archives: ours, a hand-made one with a comment and a data descriptor, and one per
    // compression method, with the contents every extraction must match.
    std::set<std::string> contents;
    std::vector<std::string> valid;
    {
        const std::string a = Words(5000, 3), b = Words(300, 4), c = std::string(1000, 'c');
        // Extractions are compared by content alone, since a mutation may have changed the entry's
        // name.
        contents.insert({a, b, c});
        SaveStringToFile(dir.Path("a"), a);
        SaveStringToFile(dir.Path("b"), b);
        SaveStringToFile(dir.Path("c"), c);
        TZipFile zip;
        ASSERT_TRUE(zip.Open(dir.Path("ours.zip")));
        zip.AddFile(dir.Path("a"), "word/document.xml");
        zip.SetStore(true);
        zip.AddFile(dir.Path("b"), "mimetype");
        zip.SetStore(false);
        zip.AddFile(dir.Path("c"), "media/c.bin");
        ASSERT_TRUE(zip.Close());
        TMemoryStream m;
        TFileStream f(dir.Path("ours.zip"), 0);
        m.CopyFrom(f, 0);
        valid.push_back(Bytes(m));

        TZipBuilder builder;
        builder.Deflated("d/x.txt", a).descriptor = true;
        builder.Stored("y.txt", b);
        valid.push_back(builder.Build("comment"));
        TZipBuilder small;
        small.Stored("s", c);
        valid.push_back(small.Build());
    }
    const std::string base = dir.Path("out\\");
    TMutator m(777);
    int extracted = 0;
    RunIterations(kIterations, [&](int i) {
        const std::string bad = m.Mutate(valid[static_cast<size_t>(i) % valid.size()]);
        TUnpackedZip zip(bad, base);
        for (int k = 0; k < zip.Count(); ++k) {
            const std::string& path = zip[k];
            // A failing ASSERT returns from the lambda, so it ends this round and not the test. It
            // also guards the substr below, which relies on the path starting with base.
            ASSERT_EQ(path.compare(0, base.size(), base), 0);
            const std::string name = path.substr(base.size());
            // A colon could name a drive or an alternate data stream, ".." could climb out of the
            // output folder, and a leading backslash would make the name rooted.
            EXPECT_EQ(name.find(':'), std::string::npos) << name;
            EXPECT_EQ(name.find(".."), std::string::npos) << name;
            EXPECT_NE(name[0], '\\') << name;
            std::string out;
            if (zip.ExtractToMemory(path, out)) {
                EXPECT_EQ(contents.count(out), 1u) << name;
                ++extracted;
            }
            // Writing to disk is slow, so only every 64th round does it. As 64 % 3 = 1, rounds 0,
            // 64 and 128 take a different archive each.
            if (i % 64 == 0) {
                try {
                    zip.ExtractToFile(path);
                } catch (const EAbort&) {  // a name the file system will not take
                }
            }
        }
    });
    EXPECT_GT(extracted, 0);
    // Nothing was written beside the output folder.
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(dir.Path("*").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::set<std::string> names;
    // FindFirstFileA has already delivered an entry, so it is stored before the next one is
    // requested.
    do names.insert(fd.cFileName);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    for (const char* known : {".", "..", "a", "b", "c", "ours.zip", "out"}) names.erase(known);
    // The message is only evaluated when the check fails, so begin() is not dereferenced on an
    // empty set.
    EXPECT_TRUE(names.empty()) << *names.begin();
}

TEST(ReaderFuzz, XmlDocuments) {
    TXMLAttributesScope attributes;
    TXMLSwitchesScope switches;
    const std::string valid[] = {
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<w:document xmlns:w=\"urn:w\" xmlns:r='urn:r'><w:body><w:p w:rsidR=\"00A1\"><w:pPr><w:jc w:val=\"center\"/>"
        "</w:pPr><w:r><w:t xml:space=\"preserve\"> caf\xC3\xA9 &amp; &lt;tea&gt; &#x1F600; &#233;</w:t></w:r>"
        "<!-- vmq:mark=1 --><!-- plain comment --><w:r><w:t><![CDATA[<raw> & ]]></w:t></w:r></w:p>"
        "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr></w:body></w:document>",
        "<!DOCTYPE html [<!ENTITY x \"y\">]><office:document-content><office:body><text:p text:style-name=\"P1\">"
        "one <text:span>two</text:span> three<text:bookmark-start text:name=\"b\"/></text:p></office:body>"
        "</office:document-content>",
    };
    TMutator m(4242);
    int maxDepthSeen = 0;
    RunIterations(kIterations, [&](int i) {
        // The divisors 2, 3 and 5 share no factor, so all eight switch combinations occur within
        // 30 rounds: round 0 turns everything on, round 1 everything off.
        XMLSwitches().trimText = i % 2 == 0;
        XMLSwitches().openDocument = i % 3 == 0;
        XMLSwitches().contentChildren = i % 5 == 0;
        std::string bad = m.Mutate(valid[static_cast<size_t>(i) % 2]);
        if (i % 7 == 0) bad = m.Mutate(bad);
        TXMLParseResult r;
        // The root is used below without a null check, so ParseXML has to return a tree for
        // damaged input too.
        TXML* root = ParseXML(bad, &r);
        EXPECT_LE(r.offset, bad.size());
        // Walk the tree without recursion: every child is a live element, depth within the cap.
        std::vector<std::pair<TXML*, int>> stack{{root, 1}};
        while (!stack.empty()) {
            auto [e, depth] = stack.back();
            stack.pop_back();
            maxDepthSeen = std::max(maxDepthSeen, depth);
            ASSERT_LE(depth, kMaxXMLDepth);
            for (int k = 0; k < e->AttrCount(); ++k) e->AttrValue(k).size();
            for (int k = 0; k < e->Count(); ++k) stack.push_back({e->Child(k), depth + 1});
        }
        // Whatever tree came out of the damaged text must also survive being written and parsed
        // again. The second tree is separate, so both are released.
        const std::string written = WriteXML(root, "");
        TXML* again = ParseXML(written);
        ReleaseXMLTree(again);
        ReleaseXMLTree(root);
    });
    EXPECT_GT(maxDepthSeen, 3);
}

TEST(ReaderFuzz, DataPlugins) {
    TestFolder dir;
    TSilentBoxes boxes;
    auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    // The length field counts everything after itself: the byte 1, the name length byte, the name
    // and the data. For "EVENT" with "Open" it holds 2 + 5 + 4 = 11, and the element takes 15
    // bytes. The name length must fit in one byte.
    auto element = [&](const std::string& name, const std::string& data) {
        return u32(static_cast<uint32_t>(2 + name.size() + data.size())) + '\x01' +
               static_cast<char>(name.size()) + name + data;
    };
    const std::string wave = Bytes(*DeflateToStream(Words(2000, 9).data(), 2000));
    // The data of a SOUND element is itself a list of elements, which is why the loop opens an
    // inner list over each data range.
    const std::string valid = u32(0xAFE54C04) + element("SOUND", element("EVENT", "Open") + element("WAVE", wave)) +
                              element("SOUND", element("EVENT", "Close")) + element("NAME", "scheme");
    TMutator m(99);
    int opened = 0;
    const std::string path = dir.Path("p.vsn");
    RunIterations(kPluginIterations, [&](int) {
        const std::string bad = m.Mutate(valid);
        SaveStringToFile(path, bad);
        TDataPlugin plugin;
        if (!plugin.Open(path, 0xAFE54C04)) return;
        ++opened;
        const int64_t size = static_cast<int64_t>(bad.size());
        TDPElementList& top = *plugin.Elements();
        for (int k = 0; k < top.Count(); ++k) {
            TDPElement* e = top.Item(k);
            // Data cannot start before offset 4, because the signature fills the first four bytes.
            ASSERT_TRUE(e->DataStart() >= 4 && e->DataStart() <= e->DataEnd() && e->DataEnd() <= size);
            std::string data;
            e->ReadString(data);
            EXPECT_EQ(static_cast<int64_t>(data.size()), e->GetDataSize());
            try {
                TDPElementList inner(e->DataStart(), e->DataEnd(), plugin);
                for (int j = 0; j < inner.Count(); ++j) {
                    TDPElement* w = inner.Item(j);
                    ASSERT_TRUE(w->DataStart() >= e->DataStart() && w->DataEnd() <= e->DataEnd());
                    // The decompressor reads the plugin's shared stream from its current position,
                    // so the seek must come first. The read limit then keeps it inside this
                    // element, even for EVENT data, which was never compressed and may simply
                    // fail.
                    w->SeekToData();
                    TZDecompressionStream z(*plugin.Stream());
                    z.SetReadLimit(w->GetDataSize());
                    char buf[4096];
                    while (z.Read(buf, sizeof buf) > 0) {
                    }
                    EXPECT_LE(plugin.Stream()->CurrentPosition(), w->DataEnd());
                }
            } catch (const EAbort&) {  // data that is no element list
            }
        }
    });
    EXPECT_GT(opened, 0);
}
