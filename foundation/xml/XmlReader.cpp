// The forgiving XML reader. It works on bytes with an explicit end, keeps its own stack of open
// elements (no recursion; at most kMaxXMLDepth deep), and never fails: malformed input yields the
// elements it could read, and the status says what stopped it.
//
// Beyond the plain rules it accepts what well-formed XML may hold: single-quoted attribute values,
// spaces around "=", CDATA sections (their content is text), characters beyond the Basic
// Multilingual Plane (as surrogate pairs) and references to tab, LF and CR. Bytes that are not
// UTF-8 become U+FFFD. Named references other than the five of XML give nothing; an "&" that starts
// no reference and a "<" that starts no name are text.
//
// Line breaks (CR LF, CR or LF) written as such are whitespace, not characters: in an attribute value
// and in a run of text each becomes one space, so that words on two lines stay two words. Under
// xml:space="preserve" text keeps them, as LF. A run of nothing but whitespace between markup is
// layout, and its line breaks vanish: indented files and the writer's own line breaks add no text.
#include <windows.h>

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "foundation/streams/ByteSearch.h"
#include "foundation/strings/CodePages.h"
#include "foundation/files/FileNames.h"
#include "foundation/strings/StrUtils.h"
#include "foundation/xml/Xml.h"
#include "foundation/xml/XmlArena.h"

namespace {

constexpr size_t kMaxReferenceLength = 32;  // "&" to ";": longer is not a reference
constexpr size_t kMaxPickDepth = 4;         // how deep the element streamed may stand
constexpr size_t kWindow = 256u << 10;      // bytes read a piece at a time are held this many at once, or more for
                                            // one piece of markup or text that is longer
constexpr size_t kLongestOpening = 8;       // "![CDATA[": what Markup must see after "<" to tell markup apart

bool IsSpace(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What Decode makes of a line break.
enum class TLineBreak { drop, space, keep };

bool IsXmlChar(uint32_t c) {
    return c == 9 || c == 10 || c == 13 || (c >= 32 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendCodePoint(std::wstring& out, uint32_t c) {
    if (c >= 0x10000) {
        out.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else
        out.push_back(static_cast<wchar_t>(c));
}

// Whether the reader trims an element's text, by the switches.
bool Trims(const TXML& e, const TXMLSwitches& sw) {
    if (!sw.openDocument) return sw.trimText && !e.SpacePreserve();
    const std::string_view n = e.Name();
    if (n == "text:a" || n == "text:h" || n == "text:p" || n == "text:span" || n == "text:bookmark") return false;
    if (n.size() >= 14 && n.compare(0, 5, "text:") == 0 && n.compare(5, 8, "ref-poin") == 0) return false;
    if (n.compare(0, 15, "text:bookmark-e") == 0 || n.compare(0, 15, "text:bookmark-s") == 0) return false;
    if (n.size() == 11 && (n.compare(0, 4, "numb") == 0 || n.compare(4, 4, "er:t") == 0)) return false;
    return true;
}

// Bytes given whole are read as they are. Bytes read a piece at a time pass through a window: a piece of markup
// or a run of text is only taken when it ends inside the window (or the bytes end), else the window moves on to
// it and is filled again; so every piece is read as it would be from the whole bytes.
class TParser {
public:
    TParser(std::string_view bytes)
        : p_(reinterpret_cast<const uint8_t*>(bytes.data())), n_(bytes.size()), final_(true), sw_(XMLSwitches()),
          arena_(new TXMLArena(bytes.size(), sw_.nameCode)) {}
    TParser(TXMLChildStream::TRead read, void* source, size_t size)
        : p_(nullptr), n_(0), final_(false), read_(read), source_(source), sw_(XMLSwitches()),
          arena_(new TXMLArena(size, sw_.nameCode)) {
        sizeHint_ = size;
        windowSize_ = std::clamp<size_t>(size + 1, 64, kWindow);  // one byte more: a part that fits ends in one fill
        window_.reset(new uint8_t[windowSize_]);
        p_ = window_.get();
        Refill(0);
    }
    // Without a root the block holds nothing; with one, the root owns it.
    ~TParser() {
        if (!root_) delete arena_;
    }
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    TXML* Run(TXMLParseResult& result);
    // A child at a time (TXMLChildStream): Begin, OpenStream, NextStreamed until it gives none, FinishStream.
    void Begin(TXMLParseResult& result);
    bool OpenStream(TXMLChildStream::TPick pick, void* context);
    TXML* NextStreamed();
    TXML* FinishStream();
    TXML* Root() const { return root_ ? root_ : XMLEmpty(); }
    TXML* Streamed() const { return streamed_ ? streamed_ : XMLEmpty(); }
    size_t Offset() const { return base_ + i_; }

private:
    // Reads on until stop() holds after a piece of markup, or the bytes or the root end (false).
    template <class TStop>
    bool Advance(TStop stop);
    TXML* End();
    size_t Find(uint8_t c, size_t from) const {
        if (from >= n_) return n_;
        const uint8_t* hit = FindByte(p_ + from, n_ - from, c);  // the library's memchr steps a byte at a time
        return hit ? static_cast<size_t>(hit - p_) : n_;
    }
    size_t FindText(const char* s, size_t from) const {
        const size_t len = std::strlen(s);
        const auto first = static_cast<uint8_t>(s[0]);
        for (size_t i = Find(first, from); i + len <= n_; i = Find(first, i + 1))
            if (std::memcmp(p_ + i, s, len) == 0) return i;
        return n_;
    }
    bool StartsWith(size_t at, const char* s) const {
        const size_t len = std::strlen(s);
        return at + len <= n_ && std::memcmp(p_ + at, s, len) == 0;
    }
    void Decode(size_t from, size_t to, bool references, TLineBreak lineBreak, std::wstring& out) const;
    size_t PlainEnd(size_t k, size_t to, bool references) const;
    // Inlined: most names are a few bytes, and the call cost more than the step.
    __attribute__((always_inline)) size_t NameEnd(size_t k, uint8_t other) const;
    static void WidenAscii(const uint8_t* from, size_t n, wchar_t* to);
    TLineBreak LineBreakInText(const TXML& e, size_t from, size_t to) const;
    size_t SkipDeclaration(size_t from) const;
    bool Reference(size_t at, size_t to, std::wstring& out, size_t& next) const;
    // Markup and OpenElement return false, having changed nothing, when the markup may go on past the window.
    bool Markup(TXML* parent);
    void Comment(TXML* parent, size_t bodyStart, size_t end);
    bool OpenElement(TXML* parent);
    void Pick(TXML& e);
    enum class TTagEnd { closed, opened, cut, more };
    TTagEnd ScanAttributes();
    // Whether a search that found nothing before the window's end could have found it further on.
    bool More(size_t found) const { return found >= n_ && !final_; }
    // Moves the window to keepFrom (i_ then stands there) and fills it again; when nothing more comes the bytes
    // have ended.
    void Refill(size_t keepFrom);
    void AddRun(TXML& e, size_t from, size_t to, bool references);
    void AddText(TXML& e, std::wstring_view run);
    void Stop(TXMLParseResult::Status status, size_t at) {
        if (status_ == TXMLParseResult::ok) {
            status_ = status;
            statusOffset_ = base_ + at;
        }
        i_ = n_;
        stopped_ = true;
    }

    const uint8_t* p_;
    size_t n_;
    size_t i_ = 0;
    bool final_;                          // the window holds the bytes up to their end
    bool stopped_ = false;
    TXMLChildStream::TRead read_ = nullptr;
    void* source_ = nullptr;
    std::unique_ptr<uint8_t[]> window_;
    size_t windowSize_ = 0;
    size_t sizeHint_ = 0;                 // how many bytes the source said it holds
    size_t base_ = 0;                     // the offset of the window's first byte in the bytes
    // A start tag's attributes as read, before they go to the element: the names in the window, the values
    // decoded one after the other into attrText_.
    struct TAttr {
        std::string_view name;
        size_t value, length;
    };
    std::vector<TAttr> attrs_;
    std::wstring attrText_;
    const TXMLSwitches sw_;
    TXMLArena* arena_;  // the tree's block
    // Children are attached when their parent ends, all at once into a list of the right size: kids_
    // holds the children read so far of every open element, marks_[d] where open_[d]'s begin.
    void Open(TXML* e) {
        open_.push_back(e);
        marks_.push_back(kids_.size());
    }
    void Close() {
        TXML* e = open_.back();
        const size_t mark = marks_.back();
        if (kids_.size() > mark) arena_->SetChildren(*e, kids_.data() + mark, kids_.size() - mark);
        kids_.resize(mark);
        open_.pop_back();
        marks_.pop_back();
    }
    // A new child of the innermost open element.
    TXML* NewChild(std::string_view name) { return NewChild(arena_->CopyName(name)); }
    TXML* NewChild(const TXMLArena::TName& name) {
        TXML* c = arena_->NewElement(name);
        kids_.push_back(c);
        return c;
    }
    TXMLArena::TName ElementName(size_t from, size_t to);
    // The names of the element names met lately, by their bytes: sixteen bytes compared in one step, without
    // hashing the name byte by byte or reading its copy.
    struct TNameSlot {
        __m128i key;
        size_t size;
        TXMLArena::TName name;
    };
    std::unique_ptr<TNameSlot[]> nameSlots_;
    uint32_t AttrName(std::string_view name);
    // The same for attribute names, by up to their first thirty-two bytes, to their index in the attribute lists.
    struct TAttrSlot {
        __m128i low, high;
        size_t size;
        uint32_t index;
    };
    std::unique_ptr<TAttrSlot[]> attrSlots_;
    uint32_t attrGeneration_ = 0;
    TXMLArena::TName textName_{};  // "content:vmq", once copied
    std::string_view trimsName_;    // AddText's last element name and whether it trims
    bool trimsAnswer_ = false;

    std::vector<TXML*> open_;  // the elements whose content is being read, innermost last
    std::vector<size_t> marks_;
    std::vector<TXML*> kids_;
    std::wstring scratch_;     // an attribute value or run of text being decoded, kept to reuse its memory
    TXML* root_ = nullptr;
    TXMLParseResult* result_ = nullptr;
    std::vector<std::pair<std::string, std::wstring>>* namespaces_ = nullptr;  // the result's list
    // Streaming: the element whose children are handed out one at a time, at open_[streamLevel_ - 1].
    TXMLChildStream::TPick pick_ = nullptr;
    void* pickContext_ = nullptr;
    bool picked_ = false;
    TXML* streamed_ = nullptr;
    size_t streamLevel_ = 0;
    bool handedOut_ = false;
    bool streamEnded_ = false;
    TXMLArena::TMark mark_{};
    int attrsBefore_ = 0;
    int attrsAfter_ = 0;
    TXMLParseResult::Status status_ = TXMLParseResult::ok;
    size_t statusOffset_ = 0;
};

TXML* TParser::Run(TXMLParseResult& result) {
    Begin(result);
    Advance([] { return false; });
    return End();
}

void TParser::Begin(TXMLParseResult& result) {
    result_ = &result;
    namespaces_ = &result.namespaces;
    namespaces_->clear();
}

template <class TStop>
bool TParser::Advance(TStop stop) {
    while (!stopped_) {
        if (i_ >= n_) {
            if (final_) return false;
            Refill(n_);
            continue;
        }
        const size_t start = i_;
        if (open_.empty()) {
            if (root_) return false;  // only the first top-level element is read
            const size_t lt = Find('<', i_);
            i_ = std::min(lt, n_);
            if (lt >= n_) continue;
            ++i_;
            if (!Markup(nullptr)) {
                Refill(lt);
                continue;
            }
            if (stop()) return true;
            continue;
        }
        TXML& e = *open_.back();
        if (p_[i_] == '<') {
            if (More(i_ + 1)) {
                Refill(start);
                continue;
            }
            if (i_ + 1 < n_ && p_[i_ + 1] == '/') {  // the end tag's name is not compared
                const size_t gt = Find('>', i_);
                if (More(gt)) {
                    Refill(start);
                    continue;
                }
                i_ = std::min(gt, n_ - 1) + 1;
                Close();
            } else {
                ++i_;
                if (!Markup(&e)) {
                    Refill(start);
                    continue;
                }
            }
            if (stop()) return true;
            continue;
        }
        const size_t end = Find('<', i_);
        if (More(end)) {
            Refill(start);
            continue;
        }
        AddRun(e, i_, end, true);
        i_ = end;
        if (stop()) return true;
    }
    return false;
}

void TParser::Refill(size_t keepFrom) {
    const size_t keep = n_ - keepFrom;
    if (keep == windowSize_) {  // one piece longer than the window: a larger one, no larger than the bytes said
        const size_t doubled = windowSize_ * 2;
        windowSize_ = sizeHint_ > keep ? std::min(doubled, sizeHint_ + 1) : doubled;
        std::unique_ptr<uint8_t[]> larger(new uint8_t[windowSize_]);
        std::memcpy(larger.get(), window_.get(), keep);
        window_ = std::move(larger);
    } else if (keep > 0 && keepFrom > 0) {
        std::memmove(window_.get(), window_.get() + keepFrom, keep);
    }
    base_ += keepFrom;
    p_ = window_.get();
    size_t filled = keep;
    while (filled < windowSize_) {
        const size_t got = read_(source_, reinterpret_cast<char*>(window_.get() + filled), windowSize_ - filled);
        if (got == 0) {
            final_ = true;
            break;
        }
        filled += got;
    }
    n_ = filled;
    i_ = 0;
}

TXML* TParser::End() {
    if (!open_.empty()) Stop(TXMLParseResult::unclosed, n_);
    while (!open_.empty()) Close();
    if (!root_ && status_ == TXMLParseResult::ok) {
        status_ = TXMLParseResult::noElement;
        statusOffset_ = base_ + n_;
    }
    result_->status = status_;
    result_->offset = statusOffset_;
    return root_ ? root_ : XMLEmpty();
}

// Up to the content of the element picked; the elements open then get the children read so far, so that the
// tree from the root down to it can be walked while its own children are handed out.
bool TParser::OpenStream(TXMLChildStream::TPick pick, void* context) {
    pick_ = pick;
    pickContext_ = context;
    if (!Advance([this] { return picked_; }) || !streamed_) return false;
    for (size_t d = 0; d + 1 < open_.size(); ++d)
        arena_->SetChildren(*open_[d], kids_.data() + marks_[d], marks_[d + 1] - marks_[d]);
    mark_ = arena_->Mark();
    return true;
}

// The streamed element's next child, whole; the one before is destroyed first and its memory reused. Attribute
// entries go with it unless something else added entries after them.
TXML* TParser::NextStreamed() {
    if (!streamed_ || streamEnded_) return nullptr;
    if (handedOut_) {
        handedOut_ = false;
        if (XMLAttributeListCount() == attrsAfter_) TrimXMLAttributeLists(attrsBefore_);
        arena_->Rewind(mark_);
    }
    attrsBefore_ = XMLAttributeListCount();
    const size_t level = streamLevel_;
    const auto childDone = [this, level] {
        return open_.size() < level || (open_.size() == level && kids_.size() > marks_.back());
    };
    if (!Advance(childDone)) {
        // The bytes ended inside the child: what was read of it is still a child.
        while (open_.size() > level) Close();
        streamEnded_ = true;
    }
    if (open_.size() < level || kids_.size() <= marks_[level - 1]) {
        streamEnded_ = true;
        return nullptr;
    }
    TXML* child = kids_.back();
    kids_.pop_back();
    handedOut_ = true;
    attrsAfter_ = XMLAttributeListCount();
    return child;
}

TXML* TParser::FinishStream() {
    streamEnded_ = true;
    Advance([] { return false; });
    return End();
}

// A run of character data from..to: decoded straight onto the element's text, or into a
// "content:vmq" child of its own so that text and children keep their order.
void TParser::AddRun(TXML& e, size_t from, size_t to, bool references) {
    const TLineBreak lineBreak = LineBreakInText(e, from, to);
    std::wstring& run = scratch_;
    run.clear();
    Decode(from, to, references, lineBreak, run);
    AddText(e, run);
}

// Under xml:space="preserve" line breaks are text; elsewhere they separate words, unless the run
// holds nothing but whitespace: then it only lays out the markup around it.
TLineBreak TParser::LineBreakInText(const TXML& e, size_t from, size_t to) const {
    if (!sw_.openDocument && e.SpacePreserve()) return TLineBreak::keep;
    for (size_t k = from; k < to; ++k)
        if (!IsSpace(p_[k])) return TLineBreak::space;
    return TLineBreak::drop;
}

// Decoded text onto the element's own (trimmed whole when the element trims), or as a "content:vmq" child of
// its own so that text and children keep their order. Runs that trimming leaves empty make no child.
void TParser::AddText(TXML& e, std::wstring_view run) {
    if (&e == streamed_ && !streamEnded_ && !sw_.contentChildren) return;  // it would outlive the memory it is in
    // By name alone in OpenDocument: the answer for the name met last is kept, its copy's place telling it apart.
    bool trims;
    if (sw_.openDocument && e.Name().data() == trimsName_.data() && e.Name().size() == trimsName_.size()) {
        trims = trimsAnswer_;
    } else {
        trims = Trims(e, sw_);
        trimsName_ = e.Name();
        trimsAnswer_ = trims;
    }
    if (sw_.contentChildren) {
        if (trims) {
            const size_t first = run.find_first_not_of(L' ');
            run = first == std::wstring_view::npos ? std::wstring_view() : run.substr(first);
            run = run.substr(0, run.find_last_not_of(L' ') + 1);
        }
        if (run.empty()) return;
        if (!textName_.view.data()) textName_ = arena_->CopyName("content:vmq");
        arena_->SetText(*NewChild(textName_), run);
        return;
    }
    if (run.empty()) return;
    arena_->AppendText(e, run, trims);
}

// Just after "<": an element, a comment, a CDATA section, or something skipped.
bool TParser::Markup(TXML* parent) {
    const size_t start = i_;
    if (!final_ && n_ - start < kLongestOpening) return false;
    // Nearly every markup is an element: only "!" and "?" start anything else.
    if (start < n_ && p_[start] != '!' && p_[start] != '?') return OpenElement(parent);
    if (StartsWith(start, "!--")) {
        const size_t end = FindText("-->", start + 3);
        if (More(end)) return false;
        Comment(parent, start + 3, end);
        return true;
    }
    if (StartsWith(start, "![CDATA[")) {
        const size_t body = start + 8;
        const size_t end = FindText("]]>", body);
        if (More(end)) return false;
        if (parent) AddRun(*parent, body, end, false);
        i_ = std::min(end + 3, n_);
        return true;
    }
    if (StartsWith(start, "?")) {  // an instruction ends at "?>", whatever it holds
        const size_t end = FindText("?>", start + 1);
        if (More(end)) return false;
        i_ = std::min(end + 2, n_);
        return true;
    }
    if (StartsWith(start, "!")) {
        const size_t end = SkipDeclaration(start);
        if (end == std::string::npos) return false;
        i_ = end;
        return true;
    }
    return OpenElement(parent);
}

// The end of a name from k: the first space, "/", ">" or other. Sixteen bytes a step while the bytes last: a step
// per byte was nearly half of reading a start tag.
inline size_t TParser::NameEnd(size_t k, uint8_t other) const {
    const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r'),
                  lf = _mm_set1_epi8('\n'), slash = _mm_set1_epi8('/'), gt = _mm_set1_epi8('>'),
                  stop = _mm_set1_epi8(static_cast<char>(other));
    for (; k + 16 <= n_; k += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_ + k));
        const __m128i spaces = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, space), _mm_cmpeq_epi8(b, tab)),
                                            _mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf)));
        const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, slash), _mm_cmpeq_epi8(b, gt)),
                                           _mm_cmpeq_epi8(b, stop));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(spaces, marks)));
        if (mask) return k + static_cast<size_t>(__builtin_ctz(mask));
    }
    while (k < n_ && !IsSpace(p_[k]) && p_[k] != '/' && p_[k] != '>' && p_[k] != other) ++k;
    return k;
}

// Declarations, from just after "<": up to the matching ">", nested brackets counted. Brackets inside quoted values and comments (an entity declared as "<") do not count; a
// quote or comment that is never closed is taken as plain bytes. npos: the declaration may go on past the window.
size_t TParser::SkipDeclaration(size_t from) const {
    int depth = 1;
    size_t k = from;
    while (k < n_ && depth > 0) {
        const uint8_t c = p_[k];
        if (c == '"' || c == '\'') {
            const size_t close = Find(c, k + 1);
            if (More(close)) return std::string::npos;
            if (close < n_) {
                k = close + 1;
                continue;
            }
        } else if (c == '<' && !final_ && k + 4 > n_) {
            return std::string::npos;
        } else if (c == '<' && StartsWith(k, "<!--")) {
            const size_t close = FindText("-->", k + 4);
            if (More(close)) return std::string::npos;
            if (close < n_) {
                k = close + 3;
                continue;
            }
        }
        if (c == '<') ++depth;
        if (c == '>') --depth;
        ++k;
    }
    return depth > 0 && !final_ ? std::string::npos : k;
}

// Marker comments, " vmq:name=value " (the value in UTF-8, as the writer writes it), become elements
// of the element being read; others vanish.
void TParser::Comment(TXML* parent, size_t bodyStart, size_t end) {
    i_ = std::min(end + 3, n_);
    const std::string_view body(reinterpret_cast<const char*>(p_) + bodyStart, end - bodyStart);
    if (!parent || body.size() < 5 || body.substr(1, 4) != "vmq:") return;
    const std::string_view marker = body.substr(1, body.size() - 2);
    const size_t eq = marker.find('=');
    if (eq == std::string_view::npos) return;
    arena_->SetText(*NewChild(marker.substr(0, eq)), Utf8ToWide(marker.substr(eq + 1)));
}

bool TParser::OpenElement(TXML* parent) {
    if (open_.size() >= static_cast<size_t>(kMaxXMLDepth)) {
        Stop(TXMLParseResult::tooDeep, i_ - 1);
        return true;
    }
    const uint8_t first = i_ < n_ ? p_[i_] : 0;
    if (!((first | 0x20) >= 'a' && (first | 0x20) <= 'z') && first != '_' && first != ':' && first < 0x80) {
        if (parent) AddText(*parent, L"<");  // no name follows: not a tag, and inside an element the "<" is text
        return true;
    }
    const size_t end = NameEnd(i_, 0);
    if (More(end)) return false;
    const std::string_view name(reinterpret_cast<const char*>(p_) + i_, end - i_);
    const size_t nameStart = i_;
    i_ = end;
    const TTagEnd tagEnd = ScanAttributes();
    if (tagEnd == TTagEnd::more) {
        i_ = nameStart;
        return false;
    }
    const TXMLArena::TName copied = ElementName(nameStart, end);
    TXML* e = parent ? NewChild(copied) : arena_->NewElement(copied);
    if (parent) e->SetSpacePreserve(parent->SpacePreserve());
    if (!parent) root_ = e;
    if (!attrs_.empty() && (!attrSlots_ || XMLAttributeListsGeneration() != attrGeneration_)) {
        // Indices into lists since freed name nothing now.
        attrSlots_.reset(new TAttrSlot[256]());
        attrGeneration_ = XMLAttributeListsGeneration();
    }
    for (const TAttr& a : attrs_) {
        const std::wstring_view value(attrText_.data() + a.value, a.length);
        if (a.name == "xml:space" && !sw_.openDocument) e->SetSpacePreserve(value != L"default");
        if (a.name[0] == 'x' && a.name.substr(0, 5) == "xmlns" && (a.name.size() == 5 || a.name[5] == ':'))
            namespaces_->emplace_back(a.name.size() > 5 ? a.name.substr(6) : std::string_view(), value);
        e->AddAttrByIndex(AttrName(a.name), value);
    }
    if (tagEnd != TTagEnd::closed) Open(e);
    if (pick_ && !picked_) Pick(*e);
    return true;
}

// An element picked that closed in its own start tag has no children to hand out: then nothing is streamed.
void TParser::Pick(TXML& e) {
    const bool opened = !open_.empty() && open_.back() == &e;
    if (!opened) open_.push_back(&e);
    const size_t depth = open_.size();
    picked_ = depth <= kMaxPickDepth && pick_(pickContext_, open_.data(), depth, *result_);
    if (!opened) open_.pop_back();
    if (picked_ && opened) {
        streamed_ = &e;
        streamLevel_ = depth;
    }
}

// The attributes up to the end of the start tag, into attrs_; i_ moves past the tag unless it may go on past the
// window (more). "/" closes the element at once; ">" opens its content, as does the data ending inside the tag (cut).
TParser::TTagEnd TParser::ScanAttributes() {
    attrs_.clear();
    attrText_.clear();
    size_t i = i_;
    for (;;) {
        while (i < n_ && IsSpace(p_[i])) ++i;
        if (i >= n_) {
            if (!final_) return TTagEnd::more;
            i_ = i;
            return TTagEnd::cut;  // cut off inside the start tag: it ends with the data
        }
        if (p_[i] == '/') {
            const size_t gt = Find('>', i);
            if (More(gt)) return TTagEnd::more;
            i_ = std::min(gt, n_ - 1) + 1;
            return TTagEnd::closed;
        }
        if (p_[i] == '>') {
            i_ = i + 1;
            return TTagEnd::opened;
        }
        const size_t nameStart = i;
        i = NameEnd(i, '=');
        const std::string_view name(reinterpret_cast<const char*>(p_) + nameStart, i - nameStart);
        size_t k = i;
        while (k < n_ && IsSpace(p_[k])) ++k;
        if (More(k)) return TTagEnd::more;
        if (k >= n_ || p_[k] != '=') continue;  // a name without a value is dropped
        while (k < n_ && p_[k] == '=') ++k;
        while (k < n_ && IsSpace(p_[k])) ++k;
        if (More(k)) return TTagEnd::more;
        i = k;
        if (k >= n_ || (p_[k] != '"' && p_[k] != '\'')) continue;  // unquoted: dropped
        const size_t close = Find(p_[k], k + 1);
        if (More(close)) return TTagEnd::more;
        i = std::min(close + 1, n_);
        if (name.empty()) continue;
        const size_t at = attrText_.size();
        Decode(k + 1, close, true, TLineBreak::space, attrText_);
        attrs_.push_back({name, at, attrText_.size() - at});
    }
}

// A character or entity reference starting at "&"; false when it is not one (the "&" stays).
bool TParser::Reference(size_t at, size_t to, std::wstring& out, size_t& next) const {
    const size_t limit = std::min(to, at + kMaxReferenceLength);
    size_t semi = at + 1;
    while (semi < limit && p_[semi] != ';') ++semi;
    if (semi >= limit) return false;
    next = semi + 1;
    const std::string_view ref(reinterpret_cast<const char*>(p_) + at + 1, semi - at - 1);
    static const struct {
        const char* name;
        wchar_t c;
    } kNamed[] = {{"lt", L'<'}, {"gt", L'>'}, {"amp", L'&'}, {"apos", L'\''}, {"quot", L'"'}};
    for (const auto& named : kNamed) {
        if (ref == named.name) {
            out.push_back(named.c);
            return true;
        }
    }
    if (ref.size() < 2 || ref[0] != '#') return true;  // another named reference gives nothing
    const bool hex = ref[1] == 'x' || ref[1] == 'X';
    uint32_t c = 0;
    bool any = false;
    for (size_t k = hex ? 2 : 1; k < ref.size(); ++k) {
        const char d = ref[k];
        uint32_t v;
        if (d >= '0' && d <= '9')
            v = static_cast<uint32_t>(d - '0');
        else if (hex && d >= 'a' && d <= 'f')
            v = static_cast<uint32_t>(d - 'a' + 10);
        else if (hex && d >= 'A' && d <= 'F')
            v = static_cast<uint32_t>(d - 'A' + 10);
        else
            return true;  // not a number: nothing
        c = c * (hex ? 16 : 10) + v;
        if (c > 0x10FFFF) return true;
        any = true;
    }
    if (any && IsXmlChar(c)) AppendCodePoint(out, c);
    return true;
}

// The end of the run of printable ASCII (and no "&" when references count) from k, before to: sixteen bytes a
// step, as signed bytes those above 127 and the controls both compare not greater than 31. Most runs are a few
// words or a value: the last step reads on past the run, within the bytes, and takes the bytes past it as stops.
size_t TParser::PlainEnd(size_t k, size_t to, bool references) const {
    const __m128i controls = _mm_set1_epi8(31), amp = _mm_set1_epi8('&');
    for (; k < to && k + 16 <= n_; k += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_ + k));
        unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(b, controls))) ^ 0xFFFFu;
        if (references) stop |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, amp)));
        if (to - k < 16) stop |= ~0u << (to - k);
        if (stop) return k + static_cast<size_t>(__builtin_ctz(stop));
    }
    if (k >= to) return to;
    while (k < to && p_[k] >= 32 && p_[k] < 0x80 && (p_[k] != '&' || !references)) ++k;
    return k;
}

// Sixteen bytes whose first n (-16 to 32; none below 1) are 0xFF: the mask that keeps a name's bytes of a load
// that reads on past it.
__m128i LeadingBytes(std::ptrdiff_t n) {
    alignas(16) static constexpr uint8_t kOnes[64] = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kOnes + 32 - n));
}

// The slot of 256 a name's masked bytes (folded to sixteen) and size fall in.
size_t NameSlot(__m128i key, size_t size) {
    const uint64_t low = static_cast<uint64_t>(_mm_cvtsi128_si64(key));
    const uint64_t high = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(key, key)));
    const uint64_t h = (low * 0x9E3779B97F4A7C15ull) ^ (high * 0xC2B2AE3D27D4EB4Full) ^ size;
    return static_cast<size_t>((h ^ (h >> 29)) >> 56);
}

// Names of up to sixteen bytes with sixteen bytes to read from their start (nearly all) are looked up by those
// bytes, the rest past the name masked off; others go to the arena's own lookup.
TXMLArena::TName TParser::ElementName(size_t from, size_t to) {
    const size_t size = to - from;
    const std::string_view name(reinterpret_cast<const char*>(p_) + from, size);
    if (size > 16 || from + 16 > n_) return arena_->CopyName(name);
    const __m128i key =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p_ + from)), LeadingBytes(size));
    if (!nameSlots_) nameSlots_.reset(new TNameSlot[256]());
    TNameSlot& slot = nameSlots_[NameSlot(key, size)];
    if (slot.size == size && slot.name.view.data() &&
        _mm_movemask_epi8(_mm_cmpeq_epi8(slot.key, key)) == 0xFFFF)
        return slot.name;
    slot.key = key;
    slot.size = size;
    slot.name = arena_->CopyName(name);
    return slot.name;
}

// As ElementName, for the attribute names (a few are longer than sixteen bytes: thirty-two are compared); a start
// tag holds several, each once looked up by its hash and compared again.
uint32_t TParser::AttrName(std::string_view name) {
    const size_t size = name.size();
    const size_t from = static_cast<size_t>(reinterpret_cast<const uint8_t*>(name.data()) - p_);
    if (size > 32 || from + 32 > n_) return XMLAttrNameIndex(name);
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(size);
    const __m128i low = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p_ + from)), LeadingBytes(n));
    const __m128i high =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p_ + from + 16)), LeadingBytes(n - 16));
    TAttrSlot& slot = attrSlots_[NameSlot(_mm_xor_si128(low, _mm_shuffle_epi32(high, 0x4E)), size)];
    if (slot.size == size && size &&
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(slot.low, low), _mm_cmpeq_epi8(slot.high, high))) == 0xFFFF)
        return slot.index;
    slot.low = low;
    slot.high = high;
    slot.size = size;
    slot.index = XMLAttrNameIndex(name);
    return slot.index;
}

// n ASCII bytes as as many UTF-16 units, sixteen a step.
void TParser::WidenAscii(const uint8_t* from, size_t n, wchar_t* to) {
    static_assert(sizeof(wchar_t) == 2);
    const __m128i zero = _mm_setzero_si128();
    size_t j = 0;
    for (; j + 16 <= n; j += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + j));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + j), _mm_unpacklo_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + j + 8), _mm_unpackhi_epi8(b, zero));
    }
    for (; j < n; ++j) to[j] = static_cast<wchar_t>(from[j]);
}

// Character data from..to into out. A line break (CR LF counts as one) is dropped, a space or LF;
// other control bytes but tab vanish; runs of bytes above 127 are decoded as UTF-8.
void TParser::Decode(size_t from, size_t to, bool references, TLineBreak lineBreak, std::wstring& out) const {
    const size_t need = out.size() + (to - from);  // decoding never makes more units than bytes
    if (need > out.capacity()) out.reserve(std::max(need, out.capacity() * 2));
    for (size_t k = from; k < to;) {
        // Printable ASCII, the bulk of any text, goes over in one step: no reference, break or control in it.
        const size_t plain = PlainEnd(k, to, references);
        if (plain > k) {
            const size_t at = out.size();
            out.resize(at + (plain - k));
            WidenAscii(p_ + k, plain - k, out.data() + at);
            k = plain;
            if (k >= to) break;
        }
        const uint8_t c = p_[k];
        if (c >= 0x80) {
            size_t end = k + 1;
            while (end < to && p_[end] >= 0x80) ++end;
            AppendUtf8AsWide(std::string_view(reinterpret_cast<const char*>(p_) + k, end - k), out);
            k = end;
            continue;
        }
        if (c == '&' && references) {
            size_t next;
            if (Reference(k, to, out, next)) {
                k = next;
                continue;
            }
        }
        if (c == '\r' || c == '\n') {
            if (lineBreak != TLineBreak::drop) out.push_back(lineBreak == TLineBreak::space ? L' ' : L'\n');
            k += c == '\r' && k + 1 < to && p_[k + 1] == '\n' ? 2 : 1;
            continue;
        }
        if (c >= 32 || c == '\t') out.push_back(static_cast<wchar_t>(c));
        ++k;
    }
}

}  // namespace

TXML* ParseXML(std::string_view bytes, TXMLParseResult* result) {
    TXMLParseResult local;
    return TParser(bytes).Run(result ? *result : local);
}

TXML* LoadXMLFile(const std::string& fileName, TList* list, TXMLParseResult* result) {
    TXMLParseResult local;
    TXMLParseResult& r = result ? *result : local;
    HANDLE h = CreateFileW(WideFileName(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    std::string bytes;
    bool ok = h != INVALID_HANDLE_VALUE;
    if (ok) {
        LARGE_INTEGER size{};
        ok = GetFileSizeEx(h, &size) && size.QuadPart >= 0 && size.QuadPart <= 0x7FFFFFFF;
        if (ok) bytes.resize(static_cast<size_t>(size.QuadPart));
        for (size_t done = 0; ok && done < bytes.size();) {
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
            ok = ReadFile(h, bytes.data() + done, want, &got, nullptr) && got > 0;
            done += got;
        }
        CloseHandle(h);
    }
    if (!ok) {
        r = TXMLParseResult{TXMLParseResult::fileError, 0};
        return XMLEmpty();
    }
    TXML* root = ParseXML(bytes, &r);
    if (root->IsEmpty()) return root;
    root->SetFileName(fileName);
    if (list) list->Add(root);
    return root;
}

struct TXMLChildStream::TState {
    explicit TState(std::string b) : bytes(std::move(b)), size(bytes.size()), parser(bytes) {}
    TState(TRead read, void* source, size_t size) : size(size), parser(read, source, size) {}
    std::string bytes;
    size_t size;
    TParser parser;
    TXMLParseResult result;
};

TXMLChildStream::TXMLChildStream(std::string bytes, TPick pick, void* context)
    : state_(std::make_unique<TState>(std::move(bytes))) {
    state_->parser.Begin(state_->result);
    if (!state_->parser.OpenStream(pick, context)) root_ = state_->parser.FinishStream();
    else root_ = state_->parser.Root();
}

TXMLChildStream::TXMLChildStream(TRead read, void* source, size_t size, TPick pick, void* context)
    : state_(std::make_unique<TState>(read, source, size)) {
    state_->parser.Begin(state_->result);
    if (!state_->parser.OpenStream(pick, context)) root_ = state_->parser.FinishStream();
    else root_ = state_->parser.Root();
}

TXMLChildStream::~TXMLChildStream() = default;

TXML* TXMLChildStream::Streamed() const {
    return state_->parser.Streamed();
}

TXML* TXMLChildStream::Next() {
    return state_->parser.NextStreamed();
}

TXML* TXMLChildStream::Finish() {
    if (!finished_) {
        finished_ = true;
        if (!state_->parser.Streamed()->IsEmpty()) root_ = state_->parser.FinishStream();
    }
    return root_;
}

const TXMLParseResult& TXMLChildStream::Result() const {
    return state_->result;
}

size_t TXMLChildStream::Offset() const {
    return state_->parser.Offset();
}

size_t TXMLChildStream::Size() const {
    return state_->size;
}
