// Reading a part a child at a time: the children handed out and the root left are what the whole read gives,
// malformed input included; each child's memory and attribute entries are reused for the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/runtime/Heap.h"
#include "foundation/xml/Xml.h"

namespace {

// Picks the first element of the name given as context.
bool PickByName(void* context, TXML* const* path, size_t depth, const TXMLParseResult&) {
    return path[depth - 1]->Name() == static_cast<const char*>(context);
}

std::string Written(const TXML* e) {
    return WriteXML(e, "");
}

struct TStreamedRead {
    std::vector<std::string> children;
    std::string root;
    TXMLParseResult::Status status = TXMLParseResult::ok;
    bool streamed = false;
};

TStreamedRead ReadStreamed(const std::string& bytes, const char* name) {
    TStreamedRead out;
    TXMLChildStream stream(bytes, PickByName, const_cast<char*>(name));
    out.streamed = !stream.Streamed()->IsEmpty();
    while (TXML* child = stream.Next()) out.children.push_back(Written(child));
    TXML* root = stream.Finish();
    out.root = Written(root);
    out.status = stream.Result().status;
    ReleaseXMLTree(root);
    return out;
}

// The whole read, the picked element's children written apart and then taken out of the tree.
TStreamedRead ReadWhole(const std::string& bytes, const char* name) {
    TStreamedRead out;
    TXMLParseResult result;
    TXML* root = ParseXML(bytes, &result);
    std::vector<TXML*> stack{root};
    TXML* picked = nullptr;
    while (!stack.empty() && !picked) {
        TXML* e = stack.back();
        stack.pop_back();
        if (e->Count() > 0 && e->Name() == name) picked = e;
        for (int i = e->Count() - 1; i >= 0; --i) stack.push_back(e->Child(i));
    }
    if (picked) {
        out.streamed = true;
        for (int i = 0; i < picked->Count(); ++i) out.children.push_back(Written(picked->Child(i)));
        picked->SetCount(0);
    }
    out.root = Written(root);
    out.status = result.status;
    ReleaseXMLTree(root);
    return out;
}

// Bytes handed over a piece of a given size at a time.
struct TPieces {
    const std::string& bytes;
    size_t piece;
    size_t at = 0;
    static size_t Read(void* source, char* to, size_t room) {
        auto& p = *static_cast<TPieces*>(source);
        const size_t n = std::min({p.piece, room, p.bytes.size() - p.at});
        std::memcpy(to, p.bytes.data() + p.at, n);
        p.at += n;
        return n;
    }
};

struct TFullRead : TStreamedRead {
    size_t offset = 0;
    std::vector<std::pair<std::string, std::wstring>> namespaces;
    bool operator==(const TFullRead& o) const {
        return children == o.children && root == o.root && status == o.status && streamed == o.streamed &&
               offset == o.offset && namespaces == o.namespaces;
    }
};

TFullRead ReadEveryChild(TXMLChildStream& stream) {
    TFullRead out;
    out.streamed = !stream.Streamed()->IsEmpty();
    while (TXML* child = stream.Next()) out.children.push_back(Written(child));
    TXML* root = stream.Finish();
    out.root = Written(root);
    out.status = stream.Result().status;
    out.offset = stream.Result().offset;
    out.namespaces = stream.Result().namespaces;
    ReleaseXMLTree(root);
    return out;
}

}  // namespace

// Bytes given a piece at a time (an archive entry as it is inflated) pass through a window far smaller than the
// part: whatever falls across the window's end, the read is that of the whole bytes, malformed input included.
TEST(XmlChildStream, BytesGivenInPiecesReadAsTheWholeBytes) {
    const std::string text = "A run longer than the window, &amp; a reference &#x1F600;, caf\xC3\xA9 "
                             "\xE6\xBC\xA2 and a line\r\nbreak, " + std::string(120, 'x');
    const std::string full =
        "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e \"<>\"> <!-- a > comment --> <!ELEMENT d ANY>]>"
        "<d xmlns=\"urn:x\" xmlns:w=\"urn:w\"><head a=\"x > y\" b='it&apos;s'/><body><p s=\"1\">" + text +
        "</p><!-- vmq:mark=1 --><![CDATA[ a ]] > < ]]><?pi ? > ?><p long=\"" + std::string(300, 'v') +
        "\"  bare novalue = \"1\"/><p>1 < 2</p><p xml:space=\"preserve\"> kept\n</p></body><tail n=\"2\"/></d>";
    std::string deep;
    for (int i = 0; i < kMaxXMLDepth + 10; ++i) deep += "<e>";
    std::vector<std::string> cases = {full, "junk before <d><body><p>a</p></body></d> and after", deep,
                                      "<d><body>" + std::string(200, ' ') + "<p/>\r\n  <p/></body></d>"};
    for (const char* cut : {"x > y", "comment", "CDATA", "pi ?", "vvvv", "bare", "<p>1", "tail n"})
        cases.push_back(full.substr(0, full.find(cut) + 3));
    cases.push_back(full.substr(0, full.find("<body>") + 1));
    for (const std::string& bytes : cases) {
        for (bool mixed : {false, true}) {
            TXMLAttributesScope attributes;
            TXMLSwitchesScope switches;
            XMLSwitches().trimText = true;
            XMLSwitches().contentChildren = mixed;
            for (size_t pad : {0, 1, 7, 31, 63}) {
                const std::string padded = std::string(pad, ' ') + bytes;
                TXMLChildStream wholeStream(padded, PickByName, const_cast<char*>("body"));
                const TFullRead whole = ReadEveryChild(wholeStream);
                for (size_t piece : {1, 5, 4096}) {
                    TPieces pieces{padded, piece};
                    TXMLChildStream stream(&TPieces::Read, &pieces, 0, PickByName, const_cast<char*>("body"));
                    EXPECT_TRUE(whole == ReadEveryChild(stream))
                        << bytes.substr(0, 60) << " pad " << pad << " piece " << piece;
                }
            }
        }
    }
}

// A run of text longer than the window takes a larger one, whether the size given is true, too small or unknown.
TEST(XmlChildStream, APieceLongerThanTheWindowReadsWhole) {
    TXMLAttributesScope attributes;
    const std::string bytes = "<d><body><p>" + std::string(300000, 'w') + "</p><p a=\"" + std::string(70000, 'v') +
                              "\"/></body></d>";
    TXMLChildStream wholeStream(bytes, PickByName, const_cast<char*>("body"));
    const TFullRead whole = ReadEveryChild(wholeStream);
    ASSERT_EQ(2u, whole.children.size());
    for (size_t size : {bytes.size(), bytes.size() / 2, size_t{0}}) {
        TPieces pieces{bytes, 65536};
        TXMLChildStream stream(&TPieces::Read, &pieces, size, PickByName, const_cast<char*>("body"));
        EXPECT_TRUE(whole == ReadEveryChild(stream)) << size;
    }
}

TEST(XmlChildStream, HandsOutWhatTheWholeReadHolds) {
    const struct {
        const char* what;
        std::string bytes;
        bool contentChildren;
    } cases[] = {
        {"nested children, attributes, elements before and after",
         "<?xml version=\"1.0\"?><d a=\"1\"><head x=\"y\"><t>h</t></head><body k=\"v\"><p s=\"1\"><r><t>one</t></r>"
         "</p><tbl><tr><tc><p><t>cell</t></p></tc></tr></tbl><br/><p q=\"&amp;\"><t xml:space=\"preserve\"> two "
         "</t></p></body><tail n=\"2\"/></d>",
         false},
        {"marker comments and self-closed children", "<d><body><!-- vmq:mark=1 --><a/><b c=\"d\"/><!-- plain --></body></d>",
         false},
        {"text kept as children", "<d><body>first <s>styled</s> last</body></d>", true},
        {"cut off inside a child", "<d><body><p><t>one</t></p><p><r><t>tw", false},
        {"cut off between children", "<d><body><p><t>one</t></p>", false},
        {"picked element closed in its start tag", "<d><body/><p/></d>", false},
        {"nothing picked", "<d><other><p/></other></d>", false},
        {"picked deep down", "<d><office><text><p>a</p><p>b</p></text></office></d>", true},
    };
    for (const auto& c : cases) {
        TXMLAttributesScope attributes;
        TXMLSwitchesScope switches;
        XMLSwitches().trimText = true;
        XMLSwitches().contentChildren = c.contentChildren;
        const char* name = std::strstr(c.what, "deep") ? "text" : "body";
        const TStreamedRead whole = ReadWhole(c.bytes, name);
        const TStreamedRead streamed = ReadStreamed(c.bytes, name);
        EXPECT_EQ(whole.children, streamed.children) << c.what;
        EXPECT_EQ(whole.root, streamed.root) << c.what;
        EXPECT_EQ(whole.status, streamed.status) << c.what;
        EXPECT_EQ(whole.streamed, streamed.streamed) << c.what;
    }
}

// Text directly inside the streamed element would outlive the memory it is read into: it is not kept.
TEST(XmlChildStream, TheStreamedElementKeepsNoTextOfItsOwn) {
    TXMLAttributesScope attributes;
    TXMLChildStream stream("<d><body>loose<p>a</p>more</body></d>", PickByName, const_cast<char*>("body"));
    int children = 0;
    while (stream.Next()) ++children;
    TXML* root = stream.Finish();
    EXPECT_EQ(1, children);
    EXPECT_TRUE(root->FindChild("body")->Text().empty());
    ReleaseXMLTree(root);
}

// A long part read a child at a time holds about one child's elements, attributes included, while the whole read
// holds them all.
TEST(XmlChildStream, MemoryStaysThatOfOneChild) {
    TXMLAttributesScope attributes;
    std::string bytes = "<d><body>";
    constexpr int kChildren = 20000;
    for (int i = 0; i < kChildren; ++i)
        bytes += "<p n=\"" + std::to_string(i) + "\"><r b=\"1\"><t>some words of text</t></r><r><t>more</t></r></p>";
    bytes += "</body></d>";
    const int64_t before = HeapAllocatedBytes();
    TXML* whole = ParseXML(bytes);
    const int64_t wholeBytes = HeapAllocatedBytes() - before;
    ReleaseXMLTree(whole);
    const int attributesBefore = XMLAttributeListCount();
    TXMLChildStream stream(bytes, PickByName, const_cast<char*>("body"));
    int64_t most = 0;
    int seen = 0;
    for (TXML* child; (child = stream.Next()) != nullptr; ++seen) {
        std::wstring n;
        ASSERT_TRUE(child->GetAttr("n", n));
        ASSERT_EQ(std::to_wstring(seen), n);
        most = std::max(most, HeapAllocatedBytes() - before);
    }
    EXPECT_EQ(kChildren, seen);
    EXPECT_LT(most, wholeBytes / 4);
    EXPECT_LT(XMLAttributeListCount() - attributesBefore, 16);
    ReleaseXMLTree(stream.Finish());
}

// A tree read while a child is out (a related part, say) adds attribute entries after the child's: they are kept.
TEST(XmlChildStream, AttributesAddedMeanwhileStay) {
    TXMLAttributesScope attributes;
    TXMLChildStream stream("<d><body><p a=\"1\"/><p a=\"2\"/><p a=\"3\"/></body></d>", PickByName,
                           const_cast<char*>("body"));
    std::vector<TXML*> others;
    while (TXML* child = stream.Next()) {
        std::wstring a;
        child->GetAttr("a", a);
        others.push_back(ParseXML("<rel id=\"r" + std::string(a.begin(), a.end()) + "\" kind=\"x\"/>"));
    }
    for (size_t i = 0; i < others.size(); ++i) {
        std::wstring id, kind;
        EXPECT_TRUE(others[i]->GetAttr("id", id));
        EXPECT_TRUE(others[i]->GetAttr("kind", kind));
        EXPECT_EQ(L"r" + std::to_wstring(i + 1), id);
        EXPECT_EQ(L"x", kind);
        ReleaseXMLTree(others[i]);
    }
    ReleaseXMLTree(stream.Finish());
}
