// The clipboard HTML reader's whitespace pass: character references decoded in text, line breaks folded outside
// pre, and runs of spaces in the inline content of blocks shrunk to one, dropped at a block's edges and next to a
// br. The tree is at most kHtmlMaxDepth deep, which bounds the recursion here.
//
// One walk does it all: a node's text is decoded and its line breaks folded when the walk reaches it, and the
// inline leaves of a run (the leaves between two blocks) are folded once the walk knows where the run ends.
#include <algorithm>
#include <vector>

#include "formats/html/HtmlNames.h"
#include "formats/html/HtmlReaderInternal.h"
#include "foundation/xml/Xml.h"

namespace {

// A node's text to change in place: a text node's span of the state's texts, or an element's own text (an
// img's NUL). Changes only ever shorten it.
struct TLeaf {
    wchar_t* Data = nullptr;
    size_t Length = 0;
    THtmlNodeInfo* Info = nullptr;
    std::wstring* Own = nullptr;
    bool Br = false;

    void SetLength(size_t n) {
        Length = n;
        if (Info) Info->TextLength = static_cast<uint32_t>(n);
        else if (Own) Own->resize(n);
    }
};

// hint: the walk's place in the node table, which it visits in order.
TLeaf LeafOf(THtmlReadState& s, TXML* node, size_t& hint) {
    TLeaf t;
    t.Br = node->Tag() == htBr;
    if (node->Tag() == kHtmlTextTag) {
        const size_t at = s.Nodes.IndexOf(node, hint);
        if (at != THtmlNodeTable::kNone) {
            t.Info = &s.Nodes.At(at);
            t.Data = s.Texts.data() + t.Info->TextAt;
            t.Length = t.Info->TextLength;
        }
    } else {
        if (hint < s.Nodes.Count() && s.Nodes.At(hint).Key == node) ++hint;
        t.Own = &node->MutableText();
        t.Data = t.Own->data();
        t.Length = t.Own->size();
    }
    return t;
}

// References decoded; outside pre each line break with the spaces around it becomes one space.
void FoldLineBreaks(TLeaf& t, bool inPre) {
    t.SetLength(HtmlDecodeCharRef(t.Data, t.Length));
    if (inPre) return;
    const wchar_t* cr = std::find(t.Data, t.Data + t.Length, L'\r');
    if (cr == t.Data + t.Length) return;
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

struct TFolder {
    THtmlReadState& S;
    std::vector<TLeaf> Leaves;  // the runs still open, outermost first
    size_t Hint = 0;            // the place in the node table

    // A pre and everything in it: references only.
    void DecodeOnly(TXML* node) {
        TLeaf t = LeafOf(S, node, Hint);
        if (t.Length > 0) FoldLineBreaks(t, true);
        for (int i = 0; i < node->Count(); ++i) DecodeOnly(node->Child(i));
    }

    // Leaves from..to of one run, in order; before a leaf is folded the earlier ones are, the later ones are not
    // (so they still hold their text, a br none).
    void FoldRun(size_t from, size_t to) {
        size_t lastWithText = to;  // the nearest earlier leaf with text or a br; to: none
        for (size_t i = from; i < to; ++i) {
            TLeaf& t = Leaves[i];
            if (t.Length > 0) {
                wchar_t before = ' ';
                if (lastWithText < to && !Leaves[lastWithText].Br)
                    before = Leaves[lastWithText].Data[Leaves[lastWithText].Length - 1];
                wchar_t after = ' ';
                if (i + 1 < to && !Leaves[i + 1].Br && Leaves[i + 1].Length > 0) after = Leaves[i + 1].Data[0];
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
            if (t.Length > 0 || t.Br) lastWithText = i;
        }
    }

    // True when the node is or holds a block: the runs in it are folded then, and its leaves leave the list.
    // Otherwise its inline leaves stay at the end of the list, part of the run around it.
    bool Walk(TXML* node) {
        const int32_t tag = node->Tag();
        TLeaf self = LeafOf(S, node, Hint);
        if (self.Length > 0) FoldLineBreaks(self, tag == htPre);
        if (self.Length > 0 || self.Br) {
            Leaves.push_back(self);
            return false;
        }
        if (tag == htPre) {
            for (int i = 0; i < node->Count(); ++i) DecodeOnly(node->Child(i));
            return true;
        }
        const size_t runStart = Leaves.size();
        bool holds = tag >= 0 && HtmlIsBlock(tag);
        for (int i = 0; i < node->Count(); ++i) {
            const size_t childStart = Leaves.size();
            if (!Walk(node->Child(i))) continue;
            holds = true;
            FoldRun(runStart, childStart);
            Leaves.resize(runStart);
        }
        if (!holds) return false;
        FoldRun(runStart, Leaves.size());
        Leaves.resize(runStart);
        return true;
    }
};

}  // namespace

void HtmlFoldWhitespace(THtmlReadState& s) {
    TFolder folder{s, {}, 0};
    folder.Walk(s.Root);
}
