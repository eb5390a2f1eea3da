// The streaming XML writer: whatever the tree and however often it flushes, its bytes equal the whole
// tree written at once, and flushed children go back to the pool.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/xml/Xml.h"
#include "foundation/xml/XmlStreamWriter.h"

namespace {

struct TBuilt {
    TXML* root = nullptr;
    TXML* container = nullptr;
};

// Builds a tree in steps; after each step the caller may flush. The container's children are
// finished once a step returns.
struct TShape {
    const char* name;
    bool preserveMode;
    bool lineBreaks;
    std::function<TBuilt()> start;                      // the tree up to the empty container
    int steps;
    std::function<void(const TBuilt&, int step)> step;  // adds to the container (or after it)
    std::function<void(const TBuilt&)> end;             // after the last step
};

void Paragraph(TXML* parent, int k) {
    TXML* p = parent->AddChild("w:p");
    TXML* pPr = p->AddChild("w:pPr");
    pPr->AddChild("w:spacing")->AddIntAttr("w:after", 240 + k);
    TXML* r = p->AddChild("w:r");
    r->AddChild("w:rPr")->AddChild("w:b");
    r->AddChild("w:t")->SetText(k % 2 ? L" spaced " + std::to_wstring(k) : L"plain<&>\u00E9" + std::to_wstring(k));
}

TBuilt DocumentWithBody() {
    TBuilt b;
    b.root = NewXMLElement();
    b.root->SetName("w:document");
    b.root->AddAttr("xmlns:w", "urn:x");
    TXML* before = b.root->AddChild("w:background");
    before->AddAttr("w:color", "FFFFFF");
    before->AddChild("v:inner")->SetText(L"text before");
    b.container = b.root->AddChild("w:body");
    return b;
}

const TShape kShapes[] = {
    {"paragraphs in a body, siblings before", true, false, DocumentWithBody, 7,
     [](const TBuilt& b, int k) { Paragraph(b.container, k); },
     [](const TBuilt& b) { b.container->AddChild("w:sectPr")->AddChild("w:pgSz")->AddIntAttr("w:w", 12240); }},
    {"the same with line breaks", true, true, DocumentWithBody, 5,
     [](const TBuilt& b, int k) { Paragraph(b.container, k); },
     [](const TBuilt& b) { b.root->AddChild("w:after")->SetText(L"after the body"); }},
    {"a container that stays empty", false, false, DocumentWithBody, 3, [](const TBuilt&, int) {},
     [](const TBuilt&) {}},
    {"a container that stays empty, line breaks", false, true, DocumentWithBody, 2, [](const TBuilt&, int) {},
     [](const TBuilt&) {}},
    {"the root as container, marker comments", false, false,
     [] {
         TBuilt b;
         b.root = b.container = NewXMLElement();
         b.root->SetName("list");
         return b;
     },
     6,
     [](const TBuilt& b, int k) {
         TXML* e = b.container->AddChild(k % 3 == 0 ? "vmq:mark" : "item");
         e->SetText(L"a--b " + std::to_wstring(k));
         if (k % 3 == 0) e->SetTag(1);
     },
     [](const TBuilt&) {}},
    {"a container deep under an xml:space ancestor, line breaks", false, true,
     [] {
         TBuilt b;
         b.root = NewXMLElement();
         b.root->SetName("a");
         TXML* keep = b.root->AddChild("b");
         keep->AddAttr("xml:space", "preserve");
         keep->AddChild("first")->SetText(L"  x  ");
         b.container = keep->AddChild("c");
         b.container->AddAttr("k", "v");
         return b;
     },
     4, [](const TBuilt& b, int k) { Paragraph(b.container, k); },
     [](const TBuilt& b) { b.root->AddChild("tail"); }},
};

}  // namespace

TEST(XmlStreamWriter, BytesEqualTheWholeTreeAtEveryFlushPattern) {
    TXMLAttributesScope attributes;
    const bool savedBreaks = XMLSwitches().lineBreaks;
    for (const TShape& shape : kShapes) {
        XMLSwitches().lineBreaks = shape.lineBreaks;
        // The reference: built whole, then written.
        TBuilt whole = shape.start();
        whole.root->SetSpacePreserve(shape.preserveMode);
        for (int k = 0; k < shape.steps; ++k) shape.step(whole, k);
        shape.end(whole);
        const std::string expected = WriteXML(whole.root, "<?h?>");
        ReleaseXMLTree(whole.root);
        // Flushing after every step, every other step, only after the first, and never.
        for (int every : {1, 2, 100, 0}) {
            TBuilt b = shape.start();
            b.root->SetSpacePreserve(shape.preserveMode);
            TXMLStreamWriter stream(b.root, b.container, "<?h?>");
            for (int k = 0; k < shape.steps; ++k) {
                shape.step(b, k);
                if (every > 0 && (k % every == 0)) {
                    stream.Flush();
                    EXPECT_EQ(b.container->Count(), 0) << shape.name << " every " << every;
                }
            }
            shape.end(b);
            EXPECT_EQ(stream.Finish(), expected) << shape.name << " every " << every;
            ReleaseXMLTree(b.root);
        }
    }
    XMLSwitches().lineBreaks = savedBreaks;
}

TEST(XmlStreamWriter, FlushedChildrenGoBackToThePool) {
    TXMLAttributesScope attributes;
    TXML* root = NewXMLElement();
    root->SetName("r");
    TXML* body = root->AddChild("body");
    TXMLStreamWriter stream(root, body, "");
    const int before = PooledXMLCount();
    for (int k = 0; k < 3; ++k) Paragraph(body, k);  // 7 elements each
    const int taken = before - PooledXMLCount();
    stream.Flush();
    EXPECT_EQ(PooledXMLCount() - before + taken, 21);
    // Elements are reused: the next paragraph takes from the pool rather than the heap.
    Paragraph(body, 3);
    stream.Flush();
    const std::string text = stream.Finish();
    EXPECT_EQ(text.find("<r><body><w:p>"), 0u);
    EXPECT_NE(text.find(" spaced 3</w:t></w:r></w:p></body></r>"), std::string::npos);
    ReleaseXMLTree(root);
}

// A container that is not in the tree, or sits under a marker comment, cannot be streamed: nothing goes out early
// and the whole tree is written at the end.
TEST(XmlStreamWriter, AContainerItCannotStreamLeavesTheTreeWhole) {
    TXMLAttributesScope attributes;
    for (int markerParent = 0; markerParent < 2; ++markerParent) {
        TXML* root = NewXMLElement();
        root->SetName("r");
        TXML* outside = NewXMLElement();
        outside->SetName("outside");
        TXML* marker = root->AddChild("vmq:m");
        marker->SetTag(1);
        marker->SetText(L"v");
        TXML* container = markerParent ? marker->AddChild("c") : outside;
        TXMLStreamWriter stream(root, container, "<?h?>");
        Paragraph(container, 1);
        root->AddChild("after")->SetText(L"t");
        stream.Flush();
        EXPECT_EQ(container->Count(), 1) << markerParent;
        EXPECT_EQ(stream.Finish(), WriteXML(root, "<?h?>")) << markerParent;
        ReleaseXMLTree(root);
        ReleaseXMLTree(outside);
    }
}
