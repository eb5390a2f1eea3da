// Reading a part a child at a time: the children handed out and the root left are what the whole read gives,
// malformed input included; each child's memory and attribute entries are reused for the next.
#include <gtest/gtest.h>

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

}  // namespace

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
