// The clipboard HTML reader's name tables: tags, attributes, CSS properties, element sets, named character
// references and colour names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

extern const char* const kHtmlTagNames[];   // 125, by tag code
extern const char* const kHtmlAttrNames[];  // 21, by attribute code
extern const char* const kHtmlCssNames[];   // 54, by property code
constexpr int kHtmlAttrCount = 21;

enum THtmlAttr : int32_t {
    haAlign = 0, haBgcolor, haBorder, haClass, haColor, haColspan, haContent, haDir, haFace, haHeight, haHref, haId,
    haLang, haRel, haRowspan, haSrc, haStart, haStyle, haTitle, haValue, haWidth,
};

// Tag codes by lower-cased name; names not in the table are added with the next free code.
class THtmlTagCodes {
public:
    THtmlTagCodes();
    int32_t Code(std::string_view name);

private:
    std::unordered_map<std::string, int32_t> codes_;
    int32_t next_;
};

// -1 when not in the table; case-insensitive.
int32_t HtmlAttrCode(std::string_view name);
int32_t HtmlCssCode(std::wstring_view name);

bool HtmlIsVoid(int32_t tag);
bool HtmlIsBlock(int32_t tag);
bool HtmlClosesP(int32_t tag);

struct THtmlEntity {
    const char* name;
    int32_t code;
};
constexpr int kHtmlEntityCount = 253;
extern const THtmlEntity kHtmlEntities[kHtmlEntityCount];
// The code of a named reference (case-sensitive), or -1.
int32_t HtmlEntityCode(std::string_view name);

// A CSS colour keyword of the named-colour table; false when it is none.
bool HtmlColorByName(std::wstring_view name, uint32_t& color);
