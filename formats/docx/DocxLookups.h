// The lookups every step of the Word Open XML reader shares: element and value codes by binary search over
// sorted tables, and the readers of attributes, colours, underline and border names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class TXML;

// Element codes: the part after "w:" of a qualified name in the sorted table; 0 for any other name.
enum TDocxElement : int {
    deNone, deAutoHyphenation, deB, deBookmarkEnd, deBookmarkStart, deBr, deCaps, deCol, deColor, deCols,
    deContextualSpacing, deDefaultTabStop, deDoNotHyphenateCaps, deDocDefaults, deDrawing, deDstrike, deEmboss,
    deEndnotePr, deEndnoteRef, deEndnoteReference, deEvenAndOddHeaders, deFldChar, deFldSimple, deFooterReference,
    deFootnotePr, deFootnoteRef, deFootnoteReference, deFramePr, deHeaderReference, deHighlight, deHyperlink,
    deHyphenationZone, deI, deImprint, deInd, deInstrText, deIsLgl, deJc, deKeepLines, deKeepNext, deKern, deKerning,
    deLang, deLnNumType, deLvl, deLvlJc, deLvlPicBulletId, deLvlRestart, deLvlText, deMirrorMargins, deNoBreakHyphen,
    deNoEndnote, deNoProof, deNumFmt, deNumPr, deNumRestart, deNumStart, deNumStyleLink, deObject, deOutline,
    deOutlineLvl, deP, dePBdr, dePPr, dePStyle, dePageBreakBefore, dePgMar, dePgNum, dePgNumType, dePgSz, dePict, dePos,
    dePosition, dePtab, deR, deRFonts, deRPr, deRStyle, deRt, deSectPr, deShadow, deShd, deSmallCaps, deSoftHyphen,
    deSpacing, deStart, deStrike, deStyle, deSuff, deSuppressAutoHyphens, deSuppressLineNumbers, deSym, deSz, deT,
    deTab, deTabs, deTbl, deTc, deTitlePg, deTr, deTrPr, deType, deU, deVertAlign, deW, deWidowControl, deZoom,
    kDocxElementCount
};
static_assert(kDocxElementCount == 107);

enum TDocxValue : int {
    dvEmpty, dvBar, dvBegin, dvBeneathText, dvBestFit, dvBoth, dvBullet, dvCardinalText, dvCenter, dvCharacter,
    dvChicago, dvClear, dvColumn, dvContinuous, dvDecimal, dvDecimalZero, dvDefault, dvDocEnd, dvDot, dvEachPage,
    dvEachSect, dvEnd, dvEven, dvEvenPage, dvFirst, dvFullPage, dvHeavy, dvHyphen, dvLeft, dvLowerLetter,
    dvLowerRoman, dvMiddleDot, dvNone, dvNothing, dvNumbering, dvOddPage, dvOrdinal, dvOrdinalText, dvPage,
    dvPageBottom, dvParagraph, dvRight, dvSectEnd, dvSeparate, dvSpace, dvSubscript, dvSuperscript, dvTextFit,
    dvTextWrapping, dvUnderscore, dvUpperLetter, dvUpperRoman, kDocxValueCount
};
static_assert(kDocxValueCount == 52);

// The sorted tables (entry 0 the empty name), for the test that keeps them sorted.
extern const char* const kDocxElementNames[kDocxElementCount];
extern const char* const kDocxValueNames[kDocxValueCount];

int DocxElementCode(std::string_view qualifiedName);
// The same for an element: the code its read gave its name (the reader reads its parts with DocxElementCode as
// the name coder), or the name looked up.
int DocxElementCode(const TXML& e);
int DocxValueCode(const std::string& value);

// The value of the attribute of exactly that name, or of "w:" + local; null when absent. A view into the
// element's attribute lists: nothing is copied, and it lives as long as the element's tree.
const std::wstring* FindAttr(const TXML& e, std::string_view name);
const std::wstring* FindWordAttr(const TXML& e, std::string_view local);

// The 8-bit value of "w:val", empty when absent.
std::string ReadVal(const TXML& e);
// "w:val" absent, "on", "1" or "true": 1, else 0; with toggles (style properties) a true value reads as 129.
int32_t ReadDocxBool(const TXML& e, bool toggles);
// For a full attribute name: out = the value is "on", "1" or "true"; out unchanged when absent.
bool ReadBoolAttr(const TXML& e, std::string_view name, bool& out);
bool ReadWordBoolAttr(const TXML& e, std::string_view local, bool& out);
// A decimal number of the whole text (spaces around allowed); false when it is none or out of 32 bits.
bool ParseDocxInt(std::string_view text, int32_t& out);
bool ParseDocxInt(std::wstring_view text, int32_t& out);
// The "w:" + name attribute as a number, or the default.
int32_t WordIntAttr(const TXML& e, std::string_view local, int32_t defaultValue);
int32_t IntAttr(const TXML& e, std::string_view name, int32_t defaultValue);
bool HasAttr(const TXML& e, std::string_view name);
std::string Attr(const TXML& e, std::string_view name);  // 8-bit (code page 1252 replacement for others)
std::wstring AttrW(const TXML& e, std::string_view name);

// "auto" or not hexadecimal: automatic (0xFF000000); else RRGGBB as 0x00BBGGRR.
int32_t ParseDocxColor(const std::string& text);
// A w:shd percentage pattern: its colour and share in 1/100 percent; false for "clear", "solid" and the rest.
bool ReadShadingPattern(const TXML& e, int32_t& color, int32_t& shading);
// The w:shd w:val for a share in 1/100 percent: "clear" for none, "solid", else the nearest "pctN".
std::string ShadingPatternName(int32_t shading);
int32_t HighlightColor(const std::string& name);
// The 16 basic HTML colour names (any case); 0x80000000 when unknown.
int32_t HtmlColor(const std::string& name);
// Underline kind of a w:u name; -1 when unknown.
int32_t UnderlineCode(const std::string& name);
// Border line style of a w:val name ("nil" and "none" 255); -1 when unknown.
int32_t BorderStyleCode(const std::string& name);
// w:shd: "solid" takes w:color, else w:fill; out unchanged when the attribute is absent.
void ReadShading(const TXML& e, int32_t& out);

// ---- the writer's direction of the same tables
// The first name of that code in the table's order; nil when none has it.
const char* UnderlineName(int32_t code);
const char* BorderStyleName(int32_t code);
// The w:highlight name whose colour is exactly the value (automatic excluded); nil when none is.
const char* HighlightName(int32_t color);
