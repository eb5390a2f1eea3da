// The clipboard HTML reader's tokeniser: UTF-8 text into a tree of elements and text nodes with implied end tags,
// void elements and attribute values with their character references decoded.
//
// Seven states (text, tag name, end-tag name, attribute name, attribute value, comment, declaration) read one
// character at a time. Elements keep two links: the child list they were added to, and a parent link that an
// implied end tag moves up; end tags and the choice of the node that receives new children follow parent links
// only. The tree is at most kHtmlMaxDepth deep in its child lists: a start tag below that depth makes no element
// and its text joins the deepest element, so no later walk can run out of stack.
#include <algorithm>
#include <string>
#include <string_view>

#include "formats/html/HtmlNames.h"
#include "formats/html/HtmlReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/xml/Xml.h"

namespace {

enum TState { tsText, tsTagName, tsEndTagName, tsAttrName, tsAttrValue, tsComment, tsDeclaration };

bool IsLetter(wchar_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAlnum(wchar_t c) {
    return IsLetter(c) || (c >= '0' && c <= '9');
}

struct TTokenizer {
    THtmlReadState& S;
    const std::wstring& In;
    size_t At = 0;
    TState State = tsText;
    THtmlTagCodes Codes;
    std::string EndTagName, AttrName;
    std::wstring Value;
    bool NameEnded = false;  // a space after an attribute's name: a new name stores it without a value
    // A start tag too deep for the tree reads into this element, which is thrown away at the tag's end.
    TXML* Sink = nullptr;
    TXML* SinkReturn = nullptr;

    TTokenizer(THtmlReadState& s, const std::wstring& in) : S(s), In(in) {}

    wchar_t Next(size_t k = 1) const { return At + k < In.size() ? In[At + k] : 0; }

    // The quote that opened the value, or 0 for an unquoted (or empty) one. Single quotes delimit values as
    // double quotes do.
    wchar_t Quote() const { return !Value.empty() && (Value[0] == '"' || Value[0] == '\'') ? Value[0] : 0; }

    // The text node being written (and its entry): its span runs from OpenAt to the end of S.Texts.
    TXML* OpenText = nullptr;
    size_t OpenEntry = 0;
    size_t OpenAt = 0;

    void CloseText() {
        if (!OpenText) return;
        S.Nodes.At(OpenEntry).TextLength = static_cast<uint32_t>(S.Texts.size() - OpenAt);
        OpenText = nullptr;
    }

    void AddTextChar(wchar_t c) { AddText(&c, 1); }

    void AddText(const wchar_t* text, size_t n) {
        TXML* cur = S.Current;
        TXML* last = cur->Count() > 0 ? cur->Child(cur->Count() - 1) : nullptr;
        if (last != OpenText || !last) {
            CloseText();
            OpenAt = S.Texts.size();
            if (!last || last->Tag() >= 0) {
                last = NewXMLElement();
                last->SetTag(kHtmlTextTag);
                cur->Add(last);
                THtmlNodeInfo& info = S.Nodes.Get(last);
                info.Parent = cur;
                info.TextAt = static_cast<uint32_t>(OpenAt);
            } else {
                // An earlier text node takes more: its span moves to the end, so that it stays one span.
                THtmlNodeInfo& info = S.Nodes.Get(last);
                S.Texts.append(S.Texts, info.TextAt, info.TextLength);
                info.TextAt = static_cast<uint32_t>(OpenAt);
            }
            size_t hint = S.Nodes.Count() - 1;
            OpenEntry = S.Nodes.IndexOf(last, hint);
            OpenText = last;
        }
        S.Texts.append(text, n);
    }

    void StoreAttribute() {
        std::wstring v;
        v.swap(Value);
        if (!v.empty() && (v[0] == '"' || v[0] == '\'')) {
            const wchar_t q = v[0];
            v.erase(0, 1);
            if (!v.empty() && v.back() == q) v.pop_back();
        }
        HtmlDecodeCharRef(v);
        for (char& c : AttrName)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        S.Current->AddWideAttr(AttrName, std::move(v));
        AttrName.clear();
        NameEnded = false;
        State = tsAttrName;
    }

    void AutoClose(TXML* e) {
        const int32_t et = e->Tag();
        for (;;) {
            TXML* p = S.ParentOf(e);
            if (!p) return;
            const int32_t pt = p->Tag();
            bool close = false;
            switch (pt) {
                case 28: case 36: close = et == 28 || et == 36; break;         // dd, dt
                case htLi: close = et == htLi; break;
                case htTr: close = et == htTr; break;
                case 81: close = et == 80 || et == 81; break;                  // option
                case htP: close = HtmlClosesP(et); break;
                case 108: close = et == 108 || et == 112; break;               // tbody
                case htTd: case htTh: close = et == htTd || et == htTh || et == htTr; break;
                case 114: close = et == 108 || et == 112; break;               // thead
                default: break;
            }
            if (!close) return;
            S.Nodes.Get(e).Parent = S.ParentOf(p);
        }
    }

    // Leaves a start tag: the sink is dropped, or Current moves to the element's parent link.
    void LeaveElement(TXML* e) {
        if (e == Sink) {
            S.Current = SinkReturn;
            ReleaseXMLTree(Sink);
            Sink = nullptr;
            return;
        }
        S.Current = S.ParentOf(e);
    }

    void SelfClose() {
        TXML* e = S.Current;
        e->SetTag(Codes.Code(e->Name()));
        S.NoteTag(e->Tag());
        if (e != Sink) AutoClose(e);
        LeaveElement(e);
        ++At;  // the ">"
        State = tsText;
    }

    void EndStartTag() {
        TXML* e = S.Current;
        const int32_t code = Codes.Code(e->Name());
        e->SetTag(code);
        S.NoteTag(code);
        if (e == Sink) {
            LeaveElement(e);
            return;
        }
        AutoClose(e);
        if (code == htImg) e->SetText(std::wstring(1, L'\0'));
        if (HtmlIsVoid(code)) S.Current = S.ParentOf(e);
    }

    void EndTag() {
        const int32_t code = Codes.Code(EndTagName);
        for (TXML* e = S.Current; e; e = S.ParentOf(e))
            if (e->Tag() == code && e != S.Root) {
                S.Current = S.ParentOf(e);
                return;
            }
    }

    void StartElement(wchar_t letter) {
        TXML* e = NewXMLElement();
        e->SetName(std::string(1, static_cast<char>(letter)));
        const THtmlNodeInfo* current = S.Nodes.Find(S.Current);
        const int32_t d = current ? current->Depth : 0;
        if (d >= kHtmlMaxDepth) {
            Sink = e;
            SinkReturn = S.Current;
        } else {
            S.Current->Add(e);
            THtmlNodeInfo& info = S.Nodes.Get(e);
            info = THtmlNodeInfo{e, S.Current, d + 1};
        }
        S.Current = e;
    }

    void Run() {
        for (; At < In.size(); ++At) {
            const wchar_t c = In[At];
            switch (State) {
                case tsText:
                    if (c > 0x20 && c != '<') {
                        // A run of ordinary characters goes in at once.
                        size_t end = At + 1;
                        while (end < In.size() && In[end] > 0x20 && In[end] != '<') ++end;
                        AddText(In.data() + At, end - At);
                        At = end - 1;
                    } else {
                        Text(c);
                    }
                    break;
                case tsTagName:
                    if (c >= 1 && c <= 0x20) {
                        AttrName.clear();
                        Value.clear();
                        NameEnded = false;
                        State = tsAttrName;
                    } else if (c == '/' && Next() == '>') {
                        SelfClose();
                    } else if (c == '>') {
                        EndStartTag();
                        State = tsText;
                    } else if (IsAlnum(c) && S.Current->Name().size() < 64) {
                        std::string n(S.Current->Name());
                        n += static_cast<char>(c);
                        S.Current->SetName(std::move(n));
                    }
                    break;
                case tsEndTagName:
                    if (c == '>') {
                        EndTag();
                        State = tsText;
                    } else if (IsAlnum(c)) {
                        EndTagName += static_cast<char>(c);
                    }
                    break;
                case tsAttrName:
                    if (c == '=') {
                        NameEnded = false;
                        State = tsAttrValue;
                    } else if (c >= 1 && c <= 0x20) {
                        NameEnded = !AttrName.empty();
                    } else if (c == '-' || IsAlnum(c)) {
                        if (NameEnded) StoreAttribute();
                        AttrName += static_cast<char>(c);
                    } else if (c == '/' && Next() == '>') {
                        if (!AttrName.empty()) StoreAttribute();
                        SelfClose();
                    } else if (c == '>') {
                        if (!AttrName.empty()) StoreAttribute();
                        EndStartTag();
                        State = tsText;
                    }
                    break;
                case tsAttrValue: AttrValue(c); break;
                case tsComment:
                    if (c == '-' && Next() == '-' && Next(2) == '>') {
                        At += 2;
                        State = tsText;
                    }
                    break;
                case tsDeclaration:
                    if (c == '>') State = tsText;
                    break;
            }
        }
        CloseText();
        // An unfinished start tag at the end: its element stays without the pending attribute; a sink goes.
        if (Sink) {
            S.Current = SinkReturn;
            ReleaseXMLTree(Sink);
            Sink = nullptr;
        }
        if (State == tsTagName || State == tsAttrName || State == tsAttrValue) {
            TXML* e = S.Current;
            TXML* parent = S.ParentOf(e);
            if (e != S.Root && parent && parent->Count() > 0 && parent->Child(parent->Count() - 1) == e) {
                parent->Delete(parent->Count() - 1);
                S.Nodes.Get(e).Parent = nullptr;  // the element goes back to the pool
                ReleaseXMLTree(e);
                S.Current = parent;
            }
        }
    }

    void Text(wchar_t c) {
        if (c >= 1 && c <= 0x20) {
            if (c == '\n') AddTextChar('\r');
            else if (c == '\r') {
                if (Next() != '\n') AddTextChar('\r');
            } else {
                AddTextChar(' ');
            }
            return;
        }
        if (c != '<') {
            AddTextChar(c);
            return;
        }
        const wchar_t n = Next();
        // A style sheet hidden in a comment, as pages for old browsers write it, stays the sheet's text.
        if (n == '!' && S.Current->Tag() == htStyle && Next(2) == '-' && Next(3) == '-') {
            AddTextChar(c);
            return;
        }
        if (n == '!') {
            ++At;
            if (Next() == '-' && Next(2) == '-') {
                At += 2;
                State = tsComment;
            } else {
                State = tsDeclaration;
            }
        } else if (IsLetter(n)) {
            StartElement(n);
            ++At;
            State = tsTagName;
        } else if (n == '/' && IsLetter(Next(2))) {
            EndTagName.clear();
            ++At;
            State = tsEndTagName;
        } else {
            AddTextChar(c);
        }
    }

    void AttrValue(wchar_t c) {
        const wchar_t q = Quote();
        if (c >= 1 && c <= 0x20) {
            if (q) Value += ' ';
            else if (!Value.empty()) StoreAttribute();
        } else if (c == '"' || c == '\'') {
            if (Value.empty()) Value += c;
            else if (c == q) StoreAttribute();
            else Value += c;
        } else if (c == '<' || c == '=') {
            if (q) Value += c;
        } else if (c == '/') {
            if (q) Value += c;
            else if (Next() == '>') {
                StoreAttribute();
                SelfClose();
            } else {
                Value += c;
            }
        } else if (c == '>') {
            if (q) {
                Value += c;
            } else {
                StoreAttribute();
                EndStartTag();
                State = tsText;
            }
        } else {
            Value += c;
        }
    }
};

}  // namespace

size_t THtmlNodeTable::SlotOf(const TXML* key) const {
    const uint64_t h = (reinterpret_cast<uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 20) & (slots_.size() - 1);
}

void THtmlNodeTable::Reserve(size_t nodes) {
    size_t size = 64;
    while (size < nodes * 2) size *= 2;
    if (size <= slots_.size()) return;
    infos_.reserve(nodes);
    slots_.assign(size, TSlot{});
    for (size_t i = 0; i < infos_.size(); ++i) {
        size_t at = SlotOf(infos_[i].Key);
        while (slots_[at].Key) at = (at + 1) & (slots_.size() - 1);
        slots_[at] = TSlot{infos_[i].Key, static_cast<uint32_t>(i)};
    }
}

THtmlNodeInfo& THtmlNodeTable::Get(const TXML* key) {
    if ((infos_.size() + 1) * 2 > slots_.size()) Reserve(infos_.size() + 1 > 32 ? (infos_.size() + 1) * 2 : 32);
    size_t at = SlotOf(key);
    while (slots_[at].Key && slots_[at].Key != key) at = (at + 1) & (slots_.size() - 1);
    if (!slots_[at].Key) {
        slots_[at] = TSlot{key, static_cast<uint32_t>(infos_.size())};
        infos_.emplace_back().Key = key;
    }
    return infos_[slots_[at].Index];
}

size_t THtmlNodeTable::IndexOf(const TXML* key, size_t& hint) const {
    if (hint < infos_.size() && infos_[hint].Key == key) return hint++;
    if (slots_.empty()) return kNone;
    size_t at = SlotOf(key);
    while (slots_[at].Key) {
        if (slots_[at].Key == key) {
            hint = slots_[at].Index + size_t{1};
            return slots_[at].Index;
        }
        at = (at + 1) & (slots_.size() - 1);
    }
    return kNone;
}

const THtmlNodeInfo* THtmlNodeTable::Find(const TXML* key) const {
    if (slots_.empty()) return nullptr;
    if (!infos_.empty() && infos_.back().Key == key) return &infos_.back();  // the tokeniser asks most about the newest node
    size_t at = SlotOf(key);
    while (slots_[at].Key) {
        if (slots_[at].Key == key) return &infos_[slots_[at].Index];
        at = (at + 1) & (slots_.size() - 1);
    }
    return nullptr;
}

namespace {

int HexDigit(wchar_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code of a reference's text between "&" and ";" (";" excluded), or -1.
int32_t ReferenceCode(std::wstring_view r) {
    if (r.empty()) return -1;
    if (r[0] == '#') {
        const bool hex = r.size() > 1 && (r[1] == 'x' || r[1] == 'X');
        size_t k = hex ? 2 : 1;
        if (k >= r.size()) return -1;
        int64_t v = 0;
        for (; k < r.size(); ++k) {
            const int d = hex ? HexDigit(r[k]) : (r[k] >= '0' && r[k] <= '9' ? r[k] - '0' : -1);
            if (d < 0) return -1;
            v = v * (hex ? 16 : 10) + d;
            if (v > 0x10FFFF) return -1;
        }
        return static_cast<int32_t>(v);
    }
    std::string name;
    for (wchar_t c : r) {
        if (c > 127) return -1;
        name += static_cast<char>(c);
    }
    return HtmlEntityCode(name);
}

}  // namespace

TXML* THtmlReadState::ParentOf(const TXML* e) const {
    const THtmlNodeInfo* info = Nodes.Find(e);
    return info ? info->Parent : nullptr;
}

std::wstring HtmlDecodeUtf8(const uint8_t* p, const uint8_t* end) {
    const uint8_t* stop = std::find(p, end, uint8_t{0});
    return Utf8ToWide(std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(stop - p)));
}

void HtmlTokenize(THtmlReadState& s, const std::wstring& text) {
    s.Nodes.Reserve(text.size() / 16);
    s.Texts.clear();
    s.Texts.reserve(text.size());
    s.TagsMade.assign(kHtmlTagCount, false);
    s.TagsMade[htA] = true;  // an element holds code 0 until its start tag ends
    s.Root = NewXMLElement();
    s.Root->SetTag(kHtmlRootTag);
    s.Nodes.Get(s.Root).Depth = 0;
    s.Current = s.Root;
    TTokenizer t(s, text);
    t.Run();
}

void HtmlDecodeCharRef(std::wstring& text) {
    text.resize(HtmlDecodeCharRef(text.data(), text.size()));
}

// A reference is at least "&x;" and decodes to one or two characters, so the text is rewritten in place; a
// decoded character is not read again as the start of a reference.
size_t HtmlDecodeCharRef(wchar_t* text, size_t n) {
    const wchar_t* amp = std::find(text, text + n, L'&');
    if (amp == text + n) return n;
    size_t out = static_cast<size_t>(amp - text);
    size_t at = out;
    while (at < n) {
        if (text[at] != '&') {
            text[out++] = text[at++];
            continue;
        }
        size_t k = at + 1;
        bool closed = false;
        while (k < n && !closed) {
            const wchar_t c = text[k];
            if (c == ';') closed = true;
            else if (!(c == '#' || (c >= '0' && c <= '9') || IsLetter(c))) break;
            ++k;
        }
        const int32_t code =
            closed && k - at - 1 >= 2 ? ReferenceCode(std::wstring_view(text + at + 1, k - at - 2)) : -1;
        if (code < 32 || (code >= 0xD800 && code <= 0xDFFF)) {
            text[out++] = text[at++];
            continue;
        }
        if (code >= 0x10000) {
            text[out++] = static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            text[out++] = static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            text[out++] = static_cast<wchar_t>(code);
        }
        at = k;
    }
    return out;
}

std::wstring_view THtmlReadState::TextOf(const TXML* node) const {
    if (node->Tag() != kHtmlTextTag) return node->Text();
    const THtmlNodeInfo* info = Nodes.Find(node);
    if (!info) return {};
    return std::wstring_view(Texts).substr(info->TextAt, info->TextLength);
}

std::wstring_view THtmlReadState::TextOf(const TXML* node, size_t& hint) const {
    if (node->Tag() != kHtmlTextTag) return node->Text();
    const size_t at = Nodes.IndexOf(node, hint);
    if (at == THtmlNodeTable::kNone) return {};
    const THtmlNodeInfo& info = const_cast<THtmlNodeTable&>(Nodes).At(at);
    return std::wstring_view(Texts).substr(info.TextAt, info.TextLength);
}
