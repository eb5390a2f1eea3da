// The XML writer. Everything it writes is well-formed XML 1.0 in UTF-8, whatever the tree holds:
// "&", "<" and ">" are escaped everywhere and both quotes in attribute values; tab, LF and CR are
// written as character references where a reader would otherwise change them; other control
// characters cannot appear in XML 1.0 at all, not even as references, and are dropped. Lone
// surrogates and the non-characters U+FFFE and U+FFFF become U+FFFD. Marker comments are written in
// UTF-8 with "--" broken up. The tree is walked with an explicit stack, so depth costs no stack.
// The line-break switch lays out only markup: inside an element that has text of its own, or under
// xml:space other than "default", a line break would become part of the text, so none is written.
#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/strings/CodePages.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Memory.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/streams/SafeFileStream.h"
#include "foundation/xml/Xml.h"
#include "foundation/xml/XmlStreamWriter.h"
#include "foundation/zip/Zip.h"

namespace {

enum class TPlace { text, attribute, comment };

// The text being written. Markup is a great many pieces of a few bytes each; appended to a string one by one,
// each would be a library call (the C runtime's memmove, outside the program under Wine) and a size check.
// Here the string is grown in large steps and its bytes written through a pointer; `used` counts what is real,
// and Trim cuts the string to it before anyone else reads it.
class TTextOut {
public:
    explicit TTextOut(std::string& s) : s_(s), used_(s.size()) {}

    size_t Size() const { return used_; }
    char Last() const { return used_ ? s_[used_ - 1] : '\0'; }
    // Room for n more bytes at the end; Commit(n) makes them part of the text.
    char* Room(size_t n) {
        if (s_.size() - used_ < n) Grow(n);
        return s_.data() + used_;
    }
    void Commit(size_t n) { used_ += n; }
    void Put(char c) {
        *Room(1) = c;
        ++used_;
    }
    void Put(std::string_view v) {
        Copy(Room(v.size()), v.data(), v.size());
        used_ += v.size();
    }
    void Trim() { s_.resize(used_); }
    // The string was handed over and replaced by an empty one.
    void Restart() { used_ = s_.size(); }

private:
    // Short copies as plain stores: the compiler would otherwise turn the loop back into a memcpy call.
    __attribute__((optimize("no-tree-loop-distribute-patterns"))) static void Copy(char* d, const char* from,
                                                                                  size_t n) {
        if (n > 64) {
            std::memcpy(d, from, n);
            return;
        }
        for (size_t k = 0; k < n; ++k) d[k] = from[k];
    }
    void Grow(size_t n) {
        // First the capacity already there (a string reserved ahead), then doubling.
        size_t size = std::max(s_.capacity(), used_ + n);
        if (size <= s_.size()) size = std::max(s_.size() * 2, used_ + n + 4096);
        s_.resize(size);
    }

    std::string& s_;
    size_t used_;
};

void Escape(TTextOut& out, std::wstring_view s, TPlace place) {
    const bool attribute = place == TPlace::attribute;
    const size_t n = s.size();
    const wchar_t* const w = s.data();
    for (size_t i = 0; i < n;) {
        // A run of characters written as they are goes in one piece: most text is such runs.
        size_t plain = i;
        while (plain < n && w[plain] >= 32 && w[plain] < 0x80 && w[plain] != '&' && w[plain] != '<' &&
               w[plain] != '>' && !(attribute && (w[plain] == '"' || w[plain] == '\'')))
            ++plain;
        if (plain > i) {
            char* d = out.Room(plain - i);
            for (size_t k = i; k < plain; ++k) *d++ = static_cast<char>(w[k]);
            out.Commit(plain - i);
            i = plain;
            continue;
        }
        const wchar_t c = w[i];
        if (c >= 0x80) {
            // A run of non-ASCII units at once; pairs become four bytes, lone surrogates U+FFFD.
            size_t end = i;
            while (end < n && w[end] >= 0x80 && w[end] < 0xFFFE) ++end;
            if (end > i) {
                out.Put(WideToUtf8(std::wstring_view(s).substr(i, end - i)));
                i = end;
            } else {
                out.Put("\xEF\xBF\xBD");
                ++i;
            }
            continue;
        }
        if (place == TPlace::comment) {
            if (c >= 32) out.Put(static_cast<char>(c));
            ++i;
            continue;
        }
        switch (c) {
            case '&': out.Put("&amp;"); break;
            case '<': out.Put("&lt;"); break;
            case '>': out.Put("&gt;"); break;
            case '"': out.Put(attribute ? "&quot;" : "\""); break;
            case '\'': out.Put(attribute ? "&apos;" : "'"); break;
            case '\t': out.Put(attribute ? "&#9;" : "\t"); break;
            case '\n': out.Put("&#10;"); break;
            case '\r': out.Put("&#13;"); break;
            default:
                if (c >= 32) out.Put(static_cast<char>(c));
        }
        ++i;
    }
}

// name=text inside a comment: the text as the other texts, but no control characters and no "--".
void MarkerComment(TTextOut& out, const TXML& e) {
    std::string body;
    {
        TTextOut b(body);
        Escape(b, std::wstring(e.Name().begin(), e.Name().end()), TPlace::comment);
        b.Put('=');
        Escape(b, e.Text(), TPlace::comment);
        b.Trim();
    }
    out.Put("<!-- ");
    for (char c : body) {
        if (c == '-' && out.Last() == '-') out.Put(' ');
        out.Put(c);
    }
    out.Put(" -->");
}

bool HasAttr(const TXML& e, const std::string& name) {
    std::wstring unused;
    return e.GetAttr(name, unused);
}

// In preserve mode an element whose text begins or ends with a space is marked so.
bool AddsSpacePreserve(const TXML& e, bool preserveMode) {
    const std::wstring_view text = e.Text();
    return preserveMode && !text.empty() && (text.front() == ' ' || text.back() == ' ') && !HasAttr(e, "xml:space");
}

// Whether a reader keeps the element's whitespace as text.
bool PreservesSpace(const TXML& e, bool preserveMode, bool parentPreserves) {
    static const std::string kSpace = "xml:space";
    std::wstring space;
    if (e.AttrCount() > 0 && e.GetAttr(kSpace, space)) return space != L"default";
    return parentPreserves || AddsSpacePreserve(e, preserveMode);
}

// The start tag; true when the element has content and so needs an end tag.
bool StartTag(TTextOut& out, const TXML& e, bool preserveMode) {
    out.Put('<');
    out.Put(e.Name());
    const int attrs = e.AttrCount();
    for (int k = 0; k < attrs; ++k) {
        out.Put(' ');
        out.Put(e.AttrName(k));
        out.Put("=\"");
        Escape(out, e.AttrValue(k), TPlace::attribute);
        out.Put('"');
    }
    const std::wstring_view text = e.Text();
    if (AddsSpacePreserve(e, preserveMode)) out.Put(" xml:space=\"preserve\"");
    if (text.empty() && e.Count() == 0) {
        out.Put("/>");
        return false;
    }
    out.Put('>');
    Escape(out, text, TPlace::text);
    return true;
}

// The walk shared by the whole-tree and the streaming writers: a stack of open elements, each with the
// next child to write.
class TXMLTextWriter {
public:
    explicit TXMLTextWriter(std::string& out, bool preserveMode)
        : out_(out), lineBreaks_(XMLSwitches().lineBreaks), preserveMode_(preserveMode) {}

    // Writes e (a marker comment, an empty element or a start tag with its text); an element with
    // content stays open.
    void Open(const TXML* e, bool parentPreserve, bool layout) {
        if (lineBreaks_ && layout) out_.Put("\r\n");
        if (e->Tag() & 0xFF) {
            MarkerComment(out_, *e);
        } else if (StartTag(out_, *e, preserveMode_)) {
            const bool preserve = PreservesSpace(*e, preserveMode_, parentPreserve);
            stack_.push_back({e, 0, preserve, layout && !preserve && e->Text().empty(), false});
        }
    }
    // Opens the next child of the innermost open element (its root when the stack is empty).
    void OpenChild(const TXML* c) {
        TFrame& f = stack_.back();
        f.next++;
        if (c) Open(c, f.preserve, f.layout);
    }
    // Writes until only depth elements stay open; with children, the element at that depth writes
    // the children it has now too.
    void Drain(size_t depth, bool childrenOfLast) {
        while (stack_.size() > depth || (childrenOfLast && stack_.size() == depth && HasNext(stack_.back()))) {
            TFrame& f = stack_.back();
            if (HasNext(f)) {
                OpenChild(f.e->Child(f.next));
                continue;
            }
            if (stack_.size() == depth) break;
            if (lineBreaks_ && f.layout && (f.e->Count() > 0 || f.hadChildren)) out_.Put("\r\n");
            out_.Put("</");
            out_.Put(f.e->Name());
            out_.Put('>');
            stack_.pop_back();
        }
    }
    size_t Depth() const { return stack_.size(); }
    TTextOut& Out() { return out_; }
    // The innermost element's children were given back: its next child is its first again.
    void ChildrenReleased() {
        stack_.back().next = 0;
        stack_.back().hadChildren = true;
    }

private:
    struct TFrame {
        const TXML* e;
        int next;          // the next child to write
        bool preserve;     // under xml:space other than "default"
        bool layout;       // line breaks may go between its children
        bool hadChildren;  // children were written and released
    };
    static bool HasNext(const TFrame& f) { return f.next < f.e->Count(); }

    TTextOut out_;
    const bool lineBreaks_;
    const bool preserveMode_;
    std::vector<TFrame> stack_;
};

}  // namespace

std::string WriteXML(const TXML* root, std::string_view header, size_t capacityHint) {
    std::string out;
    out.reserve(std::max(capacityHint, header.size() + 256));
    out += header;
    if (!root || root->IsEmpty()) return out;
    TXMLTextWriter writer(out, root->SpacePreserve());
    writer.Open(root, false, true);
    writer.Drain(0, false);
    writer.Out().Trim();
    return out;
}

// ---------------------------------------------------------------- streaming

struct TXMLStreamWriter::TState {
    TState(std::string& out, bool preserveMode) : writer(out, preserveMode) {}
    TXMLTextWriter writer;
};

TXMLStreamWriter::TXMLStreamWriter(TXML* root, TXML* container, std::string_view header, size_t capacityHint)
    : root_(root), container_(container) {
    out_.reserve(std::max(capacityHint, header.size() + 256));
    out_ += header;
}

TXMLStreamWriter::~TXMLStreamWriter() = default;

// Start tags go out only once the container has a child, so that the bytes equal the whole tree's
// even where the container stays empty ("<x/>").
bool TXMLStreamWriter::Begin() {
    if (state_) return true;
    if (whole_ || container_->Count() == 0) return false;
    std::vector<const TXML*> path;
    for (const TXML* e = container_; e != root_; e = FindParent(root_, e)) {
        // A container outside the tree, or under a marker (written as a comment): the tree is written whole.
        if (!e || (e->Tag() & 0xFF)) {
            whole_ = true;
            return false;
        }
        path.push_back(e);
    }
    if (root_->Tag() & 0xFF) {
        whole_ = true;
        return false;
    }
    path.push_back(root_);
    state_ = std::make_unique<TState>(out_, root_->SpacePreserve());
    TXMLTextWriter& w = state_->writer;
    w.Open(root_, false, true);
    for (size_t k = path.size() - 1; k-- > 0;) {
        const TXML* parent = path[k + 1];
        const TXML* child = path[k];
        // Siblings before the path go out whole first.
        const size_t depth = w.Depth();
        for (int i = 0; i < parent->Count() && parent->Child(i) != child; ++i) {
            w.OpenChild(parent->Child(i));
            w.Drain(depth, false);
        }
        w.OpenChild(child);
    }
    return true;
}

const TXML* TXMLStreamWriter::FindParent(const TXML* from, const TXML* e) {
    for (int i = 0; i < from->Count(); ++i) {
        const TXML* c = from->Child(i);
        if (c == e) return from;
        if (c && !c->IsEmpty())
            if (const TXML* found = FindParent(c, e)) return found;
    }
    return nullptr;
}

void TXMLStreamWriter::Flush() {
    if (finished_ || !Begin()) return;
    TXMLTextWriter& w = state_->writer;
    w.Drain(w.Depth(), true);
    for (int i = 0; i < container_->Count(); ++i) ReleaseXMLTree(container_->Child(i));
    container_->SetCount(0);
    w.ChildrenReleased();
}

void TXMLStreamWriter::BeginMarkup() {
    Flush();
    if (!state_ || finished_) Abort();
}

void TXMLStreamWriter::PutMarkup(std::string_view markup) {
    state_->writer.Out().Put(markup);
}

void TXMLStreamWriter::PutText(std::wstring_view text) {
    Escape(state_->writer.Out(), text, TPlace::text);
}

size_t TXMLStreamWriter::TextSize() const {
    return state_ ? state_->writer.Out().Size() : out_.size();
}

std::string TXMLStreamWriter::TakeText() {
    if (state_) state_->writer.Out().Trim();
    std::string text;
    text.swap(out_);
    out_.reserve(text.size() + 65536);
    if (state_) state_->writer.Out().Restart();
    return text;
}

std::string TXMLStreamWriter::Finish() {
    if (!finished_) {
        finished_ = true;
        if (state_) {
            state_->writer.Drain(0, false);
            state_->writer.Out().Trim();
        } else {
            // Nothing went out early: the whole tree as it is.
            const std::string header = out_;
            out_ = WriteXML(root_, header, out_.capacity());
        }
    }
    return std::move(out_);
}

void TXML::SaveToFile(const std::string& header, int capacityHint, bool keepInMemory) {
    const std::string& fileName = FileName();
    if (fileName.empty()) Abort();
    const std::string folder = ExtractFilePath(fileName);
    if (!folder.empty()) ForceFolder(folder);
    std::string bytes = WriteXML(this, header, capacityHint > 0 ? static_cast<size_t>(capacityHint) : 0);
    if (keepInMemory) {
        { TFileStream created(fileName, TFileStream::kCreate); }
        auto memory = std::make_unique<TMemory>();
        memory->SetString(bytes);
        SetZipMemoryFile(fileName, std::move(memory));
        return;
    }
    TSafeFileStream file(fileName);
    file.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Commit();
}
