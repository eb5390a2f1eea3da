// The reader looks elements and attributes up by their conventional qualified names. The standard lets any
// prefix stand for a namespace, so a part that binds others is renamed once after parsing; a part with the
// usual bindings (nearly all) is found so by a scan of its bytes and never walked.
#include "formats/docx/DocxPrefixes.h"

#include <string>
#include <utility>
#include <vector>

#include "formats/docx/DocxNames.h"
#include "foundation/xml/Xml.h"

namespace {

struct TBinding {
    const char* prefix;
    std::string uri;
};

const std::vector<TBinding>& Conventional() {
    static const std::vector<TBinding> table = {
        {"w", OoxmlNamespace("/wordprocessingml/2006/main")},
        {"r", OoxmlNamespace("/officeDocument/2006/relationships")},
        {"wp", OoxmlNamespace("/drawingml/2006/wordprocessingDrawing")},
        {"a", OoxmlNamespace("/drawingml/2006/main")},
        {"pic", OoxmlNamespace("/drawingml/2006/picture")},
        {"mc", OoxmlNamespace("/markup-compatibility/2006")},
        {"v", kNsVml},
        {"o", kNsOffice},
    };
    return table;
}

// The conventional prefix of a namespace URI; nil for one the reader does not know.
const char* ConventionalPrefix(std::string_view uri) {
    for (const TBinding& b : Conventional())
        if (uri == b.uri) return b.prefix;
    return nullptr;
}

// One declaration in scope: the prefix as written ("" the default namespace) and the name it becomes ("" none).
using TScope = std::vector<std::pair<std::string, std::string>>;

const std::string* FindPrefix(const TScope& scope, std::string_view prefix) {
    for (auto it = scope.rbegin(); it != scope.rend(); ++it)
        if (it->first == prefix) return &it->second;
    return nullptr;
}

// The name with its prefix replaced when the scope renames it; unprefixed names take the default namespace's
// (elements only: an unprefixed attribute is in no namespace).
bool Renamed(const TScope& scope, std::string_view name, bool element, std::string& out) {
    const size_t colon = name.find(':');
    const std::string_view prefix = colon == std::string::npos ? std::string_view() : name.substr(0, colon);
    if (colon == std::string::npos && !element) return false;
    const std::string* to = FindPrefix(scope, prefix);
    if (!to || to->empty() || *to == prefix) return false;
    out = *to;
    out += ':';
    out += colon == std::string::npos ? name : name.substr(colon + 1);
    return true;
}

// A prefix bound to a namespace the reader does not know keeps its name: the reader always took its conventional
// prefixes at their word, whatever a sloppy writer bound them to.
void Declare(const TXML& e, TScope& scope) {
    for (int k = 0; k < e.AttrCount(); ++k) {
        const std::string& name = e.AttrName(k);
        if (name.compare(0, 5, "xmlns") != 0 || (name.size() > 5 && name[5] != ':')) continue;
        const std::wstring& value = e.AttrValue(k);
        const std::string uri(value.begin(), value.end());  // the URIs matched are ASCII
        const char* to = ConventionalPrefix(uri);
        scope.emplace_back(name.size() > 5 ? name.substr(6) : std::string(), to ? to : "");
    }
}

void Rename(TXML& e, const TScope& scope) {
    std::string renamed;
    if (Renamed(scope, e.Name(), true, renamed)) e.SetName(renamed);
    for (int k = 0; k < e.AttrCount(); ++k) {
        const std::string& name = e.AttrName(k);
        if (name.compare(0, 5, "xmlns") == 0) continue;
        if (Renamed(scope, name, false, renamed)) e.SetAttrName(k, renamed);
    }
}

}  // namespace

bool NeedsConventionalPrefixes(const std::vector<std::pair<std::string, std::wstring>>& declared) {
    for (const auto& [prefix, value] : declared) {
        const std::string uri(value.begin(), value.end());  // the URIs matched are ASCII
        const char* to = ConventionalPrefix(uri);
        if (to && prefix != to) return true;
    }
    return false;
}

// Depth first without recursion (a hostile part may nest deeply); each element's declarations leave the scope
// when its subtree is done.
void UseConventionalPrefixesWithin(TXML& subtree, TXML* const* path, size_t depth) {
    struct TFrame {
        TXML* e;
        int next;
        size_t scopeSize;
    };
    TScope scope;
    for (size_t d = 0; d < depth; ++d) Declare(*path[d], scope);
    std::vector<TFrame> stack;
    auto enter = [&](TXML* e) {
        const size_t before = scope.size();
        Declare(*e, scope);
        Rename(*e, scope);
        stack.push_back({e, 0, before});
    };
    enter(&subtree);
    while (!stack.empty()) {
        TFrame& top = stack.back();
        if (top.next < top.e->Count()) {
            enter(top.e->Child(top.next++));
            continue;
        }
        scope.resize(top.scopeSize);
        stack.pop_back();
    }
}

void UseConventionalPrefixes(TXML& root) {
    UseConventionalPrefixesWithin(root, nullptr, 0);
}

std::string ConventionalName(TXML* const* path, size_t depth) {
    if (depth == 0) return {};
    TScope scope;
    for (size_t d = 0; d < depth; ++d) Declare(*path[d], scope);
    const std::string_view name = path[depth - 1]->Name();
    std::string renamed;
    return Renamed(scope, name, true, renamed) ? renamed : std::string(name);
}
