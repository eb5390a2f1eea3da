// The clipboard HTML reader's whitespace pass: character references decoded in text, line breaks folded outside
// pre, and runs of spaces in the inline content of blocks shrunk to one, dropped at a block's edges and next to a
// br. The tree is at most kHtmlMaxDepth deep, which bounds the recursion here.
#include <unordered_set>
#include <vector>

#include "formats/html/HtmlNames.h"
#include "formats/html/HtmlReaderInternal.h"
#include "foundation/Xml.h"

namespace {

void FoldLineBreaks(TXML* node, int preDepth) {
    std::wstring& t = node->MutableText();
    if (!t.empty()) {
        HtmlDecodeCharRef(t);
        if (node->Tag() == htPre) ++preDepth;
        if (preDepth == 0 && t.find(L'\r') != std::wstring::npos) {
            std::wstring out;
            out.reserve(t.size());
            for (size_t k = 0; k < t.size(); ++k) {
                if (t[k] != '\r') {
                    out += t[k];
                    continue;
                }
                while (!out.empty() && out.back() == ' ') out.pop_back();
                out += ' ';
                while (k + 1 < t.size() && t[k + 1] == ' ') ++k;
            }
            t = std::move(out);
        }
    } else if (node->Tag() == htPre) {
        ++preDepth;
    }
    for (int i = 0; i < node->Count(); ++i) FoldLineBreaks(node->Child(i), preDepth);
}

struct TSpaceFolder {
    std::unordered_set<const TXML*> WithBlock;  // nodes that are or hold a block element

    bool MarkBlocks(const TXML* node) {
        bool block = node->Tag() >= 0 && HtmlIsBlock(node->Tag());
        for (int i = 0; i < node->Count(); ++i) block = MarkBlocks(node->Child(i)) || block;
        if (block) WithBlock.insert(node);
        return block;
    }

    bool ContainsBlock(const TXML* node) const { return WithBlock.count(node) != 0; }

    static void CollectInlineLeaves(TXML* node, std::vector<TXML*>& leaves) {
        if (!node->Text().empty() || node->Tag() == htBr) {
            leaves.push_back(node);
            return;
        }
        for (int i = 0; i < node->Count(); ++i) CollectInlineLeaves(node->Child(i), leaves);
    }

    // Leaves in order; before a leaf is folded the earlier ones are, the later ones are not (so they still hold
    // their text, a br none).
    static void FoldRun(const std::vector<TXML*>& leaves) {
        int lastWithText = -1;  // the nearest earlier leaf with text or a br
        for (size_t i = 0; i < leaves.size(); ++i) {
            TXML* leaf = leaves[i];
            std::wstring& t = leaf->MutableText();
            if (!t.empty()) {
                wchar_t before = ' ';
                if (lastWithText >= 0 && leaves[static_cast<size_t>(lastWithText)]->Tag() != htBr)
                    before = leaves[static_cast<size_t>(lastWithText)]->Text().back();
                wchar_t after = ' ';
                if (i + 1 < leaves.size() && leaves[i + 1]->Tag() != htBr && !leaves[i + 1]->Text().empty())
                    after = leaves[i + 1]->Text().front();
                for (size_t k = t.size(); k-- > 0;) {
                    if (t[k] != ' ') continue;
                    const wchar_t prev = k > 0 ? t[k - 1] : before;
                    const wchar_t next = k + 1 < t.size() ? t[k + 1] : after;
                    if (prev == ' ' || next == ' ') t.erase(k, 1);
                }
            }
            if (!t.empty() || leaf->Tag() == htBr) lastWithText = static_cast<int>(i);
        }
    }

    void FoldSpaces(TXML* node) {
        if (!ContainsBlock(node) || node->Tag() == htPre) return;
        std::vector<TXML*> leaves;
        for (int i = 0; i < node->Count(); ++i) {
            TXML* c = node->Child(i);
            if (ContainsBlock(c)) {
                FoldRun(leaves);
                leaves.clear();
                FoldSpaces(c);
            } else {
                CollectInlineLeaves(c, leaves);
            }
        }
        FoldRun(leaves);
    }
};

}  // namespace

void HtmlFoldWhitespace(THtmlReadState& s) {
    FoldLineBreaks(s.Root, 0);
    TSpaceFolder folder;
    folder.MarkBlocks(s.Root);
    folder.FoldSpaces(s.Root);
}
