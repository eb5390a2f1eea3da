// The clipboard HTML reader's whitespace pass: character references decoded in text, line breaks folded outside
// pre, and runs of spaces in the inline content of blocks shrunk to one, dropped at a block's edges and next to a
// br. The tree is at most kHtmlMaxDepth deep, which bounds the recursion here.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "formats/html/HtmlNames.h"
#include "formats/html/HtmlReaderInternal.h"
#include "foundation/Xml.h"

namespace {

// A node's text to change in place: a text node's span of the state's texts, or an element's own text (an
// img's NUL). Changes only ever shorten it.
struct TTextRef {
    wchar_t* Data = nullptr;
    size_t Length = 0;
    THtmlNodeInfo* Info = nullptr;
    std::wstring* Own = nullptr;

    TTextRef(THtmlReadState& s, TXML* node) {
        if (node->Tag() == kHtmlTextTag) {
            Info = &s.Nodes.Get(node);
            Data = s.Texts.data() + Info->TextAt;
            Length = Info->TextLength;
        } else {
            Own = &node->MutableText();
            Data = Own->data();
            Length = Own->size();
        }
    }
    void SetLength(size_t n) {
        Length = n;
        if (Info) Info->TextLength = static_cast<uint32_t>(n);
        else Own->resize(n);
    }
};

void FoldLineBreaks(THtmlReadState& s, TXML* node, int preDepth) {
    TTextRef t(s, node);
    if (t.Length > 0) {
        t.SetLength(HtmlDecodeCharRef(t.Data, t.Length));
        if (node->Tag() == htPre) ++preDepth;
        const wchar_t* cr = preDepth == 0 ? std::find(t.Data, t.Data + t.Length, L'\r') : t.Data + t.Length;
        if (cr != t.Data + t.Length) {
            size_t out = static_cast<size_t>(cr - t.Data);
            for (size_t k = out; k < t.Length; ++k) {
                if (t.Data[k] != '\r') {
                    t.Data[out++] = t.Data[k];
                    continue;
                }
                while (out > 0 && t.Data[out - 1] == ' ') --out;
                t.Data[out++] = ' ';
                while (k + 1 < t.Length && t.Data[k + 1] == ' ') ++k;
            }
            t.SetLength(out);
        }
    } else if (node->Tag() == htPre) {
        ++preDepth;
    }
    for (int i = 0; i < node->Count(); ++i) FoldLineBreaks(s, node->Child(i), preDepth);
}

struct TSpaceFolder {
    THtmlReadState& S;
    std::unordered_set<const TXML*> WithBlock;  // nodes that are or hold a block element

    explicit TSpaceFolder(THtmlReadState& s) : S(s) {}

    bool MarkBlocks(const TXML* node) {
        bool block = node->Tag() >= 0 && HtmlIsBlock(node->Tag());
        for (int i = 0; i < node->Count(); ++i) block = MarkBlocks(node->Child(i)) || block;
        if (block) WithBlock.insert(node);
        return block;
    }

    bool ContainsBlock(const TXML* node) const { return WithBlock.count(node) != 0; }

    void CollectInlineLeaves(TXML* node, std::vector<TXML*>& leaves) const {
        if (!S.TextOf(node).empty() || node->Tag() == htBr) {
            leaves.push_back(node);
            return;
        }
        for (int i = 0; i < node->Count(); ++i) CollectInlineLeaves(node->Child(i), leaves);
    }

    // Leaves in order; before a leaf is folded the earlier ones are, the later ones are not (so they still hold
    // their text, a br none).
    void FoldRun(const std::vector<TXML*>& leaves) {
        int lastWithText = -1;  // the nearest earlier leaf with text or a br
        for (size_t i = 0; i < leaves.size(); ++i) {
            TXML* leaf = leaves[i];
            TTextRef t(S, leaf);
            if (t.Length > 0) {
                wchar_t before = ' ';
                if (lastWithText >= 0 && leaves[static_cast<size_t>(lastWithText)]->Tag() != htBr)
                    before = S.TextOf(leaves[static_cast<size_t>(lastWithText)]).back();
                wchar_t after = ' ';
                if (i + 1 < leaves.size() && leaves[i + 1]->Tag() != htBr) {
                    const std::wstring_view next = S.TextOf(leaves[i + 1]);
                    if (!next.empty()) after = next.front();
                }
                size_t n = t.Length;
                for (size_t k = n; k-- > 0;) {
                    if (t.Data[k] != ' ') continue;
                    const wchar_t prev = k > 0 ? t.Data[k - 1] : before;
                    const wchar_t next = k + 1 < n ? t.Data[k + 1] : after;
                    if (prev == ' ' || next == ' ') {
                        std::copy(t.Data + k + 1, t.Data + n, t.Data + k);
                        --n;
                    }
                }
                t.SetLength(n);
            }
            if (t.Length > 0 || leaf->Tag() == htBr) lastWithText = static_cast<int>(i);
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
    FoldLineBreaks(s, s.Root, 0);
    TSpaceFolder folder(s);
    folder.MarkBlocks(s.Root);
    folder.FoldSpaces(s.Root);
}
