// The XML writer. Everything it writes is well-formed XML 1.0 in UTF-8, whatever the tree holds:
// "&", "<" and ">" are escaped everywhere and both quotes in attribute values; tab, LF and CR are
// written as character references where a reader would otherwise change them; other control
// characters cannot appear in XML 1.0 at all, not even as references, and are dropped. Lone
// surrogates and the non-characters U+FFFE and U+FFFF become U+FFFD. Marker comments are written in
// UTF-8 with "--" broken up. The tree is walked with an explicit stack, so depth costs no stack.
// The line-break switch lays out only markup: inside an element that has text of its own, or under
// xml:space other than "default", a line break would become part of the text, so none is written.
#include <algorithm>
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

void Escape(std::string& out, const std::wstring& s, TPlace place) {
    const bool attribute = place == TPlace::attribute;
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        // A run of characters written as they are goes in one piece: most text is such runs.
        size_t plain = i;
        while (plain < n && s[plain] >= 32 && s[plain] < 0x80 && s[plain] != '&' && s[plain] != '<' &&
               s[plain] != '>' && !(attribute && (s[plain] == '"' || s[plain] == '\'')))
            ++plain;
        if (plain > i) {
            const size_t at = out.size();
            out.resize(at + (plain - i));
            char* d = out.data() + at;
            for (size_t k = i; k < plain; ++k) *d++ = static_cast<char>(s[k]);
            i = plain;
            continue;
        }
        const wchar_t c = s[i];
        if (c >= 0x80) {
            // A run of non-ASCII units at once; pairs become four bytes, lone surrogates U+FFFD.
            size_t end = i;
            while (end < n && s[end] >= 0x80 && s[end] < 0xFFFE) ++end;
            if (end > i) {
                out += WideToUtf8(std::wstring_view(s).substr(i, end - i));
                i = end;
            } else {
                out += "\xEF\xBF\xBD";
                ++i;
            }
            continue;
        }
        if (place == TPlace::comment) {
            if (c >= 32) out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += attribute ? "&quot;" : "\""; break;
            case '\'': out += attribute ? "&apos;" : "'"; break;
            case '\t': out += attribute ? "&#9;" : "\t"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default:
                if (c >= 32) out.push_back(static_cast<char>(c));
        }
        ++i;
    }
}

// name=text inside a comment: the text as the other texts, but no control characters and no "--".
void MarkerComment(std::string& out, const TXML& e) {
    std::string body;
    Escape(body, std::wstring(e.Name().begin(), e.Name().end()), TPlace::comment);
    body.push_back('=');
    Escape(body, e.Text(), TPlace::comment);
    out += "<!-- ";
    for (char c : body) {
        if (c == '-' && out.back() == '-') out.push_back(' ');
        out.push_back(c);
    }
    out += " -->";
}

bool HasAttr(const TXML& e, const std::string& name) {
    std::wstring unused;
    return e.GetAttr(name, unused);
}

// In preserve mode an element whose text begins or ends with a space is marked so.
bool AddsSpacePreserve(const TXML& e, bool preserveMode) {
    const std::wstring& text = e.Text();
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
bool StartTag(std::string& out, const TXML& e, bool preserveMode) {
    out.push_back('<');
    out += e.Name();
    const int attrs = e.AttrCount();
    for (int k = 0; k < attrs; ++k) {
        out.push_back(' ');
        out += e.AttrName(k);
        out += "=\"";
        Escape(out, e.AttrValue(k), TPlace::attribute);
        out.push_back('"');
    }
    const std::wstring& text = e.Text();
    if (AddsSpacePreserve(e, preserveMode)) out += " xml:space=\"preserve\"";
    if (text.empty() && e.Count() == 0) {
        out += "/>";
        return false;
    }
    out.push_back('>');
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
        if (lineBreaks_ && layout) out_ += "\r\n";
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
            if (lineBreaks_ && f.layout && (f.e->Count() > 0 || f.hadChildren)) out_ += "\r\n";
            out_ += "</";
            out_ += f.e->Name();
            out_.push_back('>');
            stack_.pop_back();
        }
    }
    size_t Depth() const { return stack_.size(); }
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

    std::string& out_;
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

std::string TXMLStreamWriter::TakeText() {
    std::string text;
    text.swap(out_);
    out_.reserve(text.size() + 65536);
    return text;
}

std::string TXMLStreamWriter::Finish() {
    if (!finished_) {
        finished_ = true;
        if (state_) {
            state_->writer.Drain(0, false);
        } else {
            // Nothing went out early: the whole tree as it is.
            const std::string header = out_;
            out_ = WriteXML(root_, header, out_.capacity());
        }
    }
    return std::move(out_);
}

void TXML::SaveToFile(const std::string& header, int capacityHint, bool keepInMemory) {
    if (fileName_.empty()) Abort();
    const std::string folder = ExtractFilePath(fileName_);
    if (!folder.empty()) ForceFolder(folder);
    std::string bytes = WriteXML(this, header, capacityHint > 0 ? static_cast<size_t>(capacityHint) : 0);
    if (keepInMemory) {
        { TFileStream created(fileName_, TFileStream::kCreate); }
        auto memory = std::make_unique<TMemory>();
        memory->SetString(bytes);
        SetZipMemoryFile(fileName_, std::move(memory));
        return;
    }
    TSafeFileStream file(fileName_);
    file.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Commit();
}
