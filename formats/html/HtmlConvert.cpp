// The clipboard HTML reader's conversion: a depth-first walk of the tree from the body that writes paragraphs,
// runs, links, bookmarks and lists, handing tables, pictures and rules to their steps.
//
// The walk keeps its element states on a vector of its own rather than the machine stack, each element entered
// (its declarations pushed, its style computed, its opening output written), then its children, then left (its
// closing output, its declarations popped).
#include <algorithm>
#include <cwctype>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/fields/NumberFormats.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontManager.h"
#include "editing/fields/Hyperlinks.h"
#include "formats/ColorText.h"
#include "formats/DocOpen.h"
#include "formats/html/HtmlNames.h"
#include "formats/html/HtmlReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/xml/Xml.h"

namespace {

constexpr uint8_t kNoTablesFlag = 59;
constexpr int32_t kBulletFormat = 23;

bool IsList(int32_t tag) {
    return tag == htOl || tag == htUl;
}

bool HasChildTag(const TXML& e, int32_t a, int32_t b = -2) {
    for (int i = 0; i < e.Count(); ++i)
        if (e.Child(i)->Tag() == a || e.Child(i)->Tag() == b) return true;
    return false;
}

bool ReadAttr(const TXML& e, const char* name, std::wstring& value) {
    for (int k = 0; k < e.AttrCount(); ++k)
        if (e.AttrName(k) == name) {
            value = e.AttrValue(k);
            return true;
        }
    return false;
}

std::wstring LowerW(std::wstring s) {
    for (wchar_t& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<wchar_t>(c + 32);
    return s;
}

// A bullet level: the character and its font by the level's position in threes.
void SetBullet(TListLevel& level, wchar_t ch, const char* font) {
    level.NumberFormat = kBulletFormat;
    level.LevelText.assign(1, ch);
    level.CharFormat[cpFont] = FontManager().GetFontIndex(font, kUndefined, false);
}

void SetDefaultBullet(TListLevel& level, int n) {
    switch (n % 3) {
        case 0: SetBullet(level, wchar_t(0xF0B7), "Symbol"); break;
        case 1: SetBullet(level, wchar_t(0xF0B0), "Symbol"); break;
        default: SetBullet(level, wchar_t(0xF0A7), "Wingdings"); break;
    }
}

void SetNumbered(TListLevel& level, int32_t format, int n) {
    level.NumberFormat = format;
    level.LevelText.assign(1, static_cast<wchar_t>(n));
    level.LevelText += L'.';
    level.CharFormat[cpFont] = kUndefined;
}

// A list-style word onto a level; false when the word names no list style.
bool ListStyleWord(TListLevel& level, const std::wstring& w, int n) {
    if (w == L"disc") SetBullet(level, wchar_t(0xF0B7), "Symbol");
    else if (w == L"circle") SetBullet(level, wchar_t(0xF0B0), "Symbol");
    else if (w == L"square") SetBullet(level, wchar_t(0xF0A7), "Wingdings");
    else if (w == L"decimal") SetNumbered(level, 0, n);
    else if (w == L"decimal-leading-zero") SetNumbered(level, 22, n);
    else if (w == L"lower-roman") SetNumbered(level, 2, n);
    else if (w == L"upper-roman") SetNumbered(level, 1, n);
    else if (w == L"lower-alpha" || w == L"lower-latin") SetNumbered(level, 4, n);
    else if (w == L"upper-alpha" || w == L"upper-latin") SetNumbered(level, 3, n);
    else if (w == L"none") {
        level.NumberFormat = 255;
        level.LevelText.clear();
    } else {
        return false;
    }
    return true;
}

struct TWalk {
    THtmlReadState& S;
    std::vector<THtmlElemState> Stack;
    const THtmlObjectSteps& Steps = HtmlObjectSteps();

    size_t Hint = 0;  // the walk's place in the node table, which it visits in order

    // The options' look of new hyperlinks, as declarations every link pushes.
    bool LinkUnderline = false;
    std::wstring LinkColor;

    explicit TWalk(THtmlReadState& s) : S(s) {
        Stack.reserve(kHtmlMaxDepth + 8);
        const TCharFormatRec link = HyperlinkCharFormat();
        LinkUnderline = link[cpUnderline] == 1;
        if (link[cpColor] != kUndefined && link[cpColor] != kAutoColorValue)
            LinkColor = L"#" + Utf8ToWide(ColorToHex(link[cpColor]));
    }

    bool NoTables() const { return S.Doc.GetStateFlag(kNoTablesFlag) || !Steps.StartTable; }

    void Push(int32_t prop, const wchar_t* value) { S.PushDeclaration(prop, value); }

    void StartList(THtmlElemState& e) {
        const bool ul = e.Tag == htUl;
        if (S.CurList && (S.CurList->Levels[std::min(8, S.ListDepth)].NumberFormat == kBulletFormat) == ul) {
            ++S.ListDepth;
        } else {
            S.ListDepth = S.CurList ? S.ListDepth + 1 : 0;
            auto* list = new TAutoList;
            for (int n = 0; n < kListLevelCount; ++n) {
                TListLevel& level = list->Levels[n];
                level.NumberFormat = kUndefined;
                level.ParFormat.LeftIndent = static_cast<int16_t>(720 + 360 * n);
                level.ParFormat.FirstIndent = -360;
            }
            S.Doc.AutoLists.Add(list);
            S.CurList = list;
        }
        const int n = std::min(8, S.ListDepth);
        TListLevel& level = S.CurList->Levels[n];
        if (ul) SetDefaultBullet(level, n);
        else SetNumbered(level, nfDecimal, n);
        if (!ul) OrderedListAttributes(*e.Elem, level, n);
    }

    // type="1|a|A|i|I" (case matters) and start="N" of an <ol>; a style sheet's list-style-type still wins.
    static void OrderedListAttributes(const TXML& ol, TListLevel& level, int n) {
        std::wstring v;
        if (ReadAttr(ol, "type", v) && v.size() == 1) {
            static const struct { wchar_t letter; int32_t format; } kTypes[] = {
                {L'1', nfDecimal}, {L'a', nfLowerLetter}, {L'A', nfUpperLetter}, {L'i', nfLowerRoman},
                {L'I', nfUpperRoman}};
            for (const auto& t : kTypes)
                if (t.letter == v[0]) SetNumbered(level, t.format, n);
        }
        if (ReadAttr(ol, "start", v)) {
            // A whole number as browsers read it: optional spaces and sign, digits, anything after ignored.
            size_t i = v.find_first_not_of(L" \t\r\n");
            if (i == std::wstring::npos) return;
            const bool negative = v[i] == L'-';
            if (v[i] == L'-' || v[i] == L'+') ++i;
            int64_t value = 0;
            const size_t first = i;
            for (; i < v.size() && v[i] >= L'0' && v[i] <= L'9' && value <= 32767; ++i)
                value = value * 10 + (v[i] - L'0');
            if (i == first) return;
            // The model numbers from 0; the limit keeps to what the file formats carry.
            level.StartNumber = negative ? 0 : static_cast<int32_t>(std::min<int64_t>(value, 32767));
        }
    }

    void EndList(THtmlElemState& e) {
        if (S.CurList) {
            const int depthLevel = std::min(8, S.ListDepth);
            for (int n = 0; n < kListLevelCount; ++n) {
                TListLevel& level = S.CurList->Levels[n];
                if (level.NumberFormat != kUndefined) continue;
                if (e.Tag == htOl) SetNumbered(level, nfDecimal, n);
                else SetDefaultBullet(level, depthLevel);
            }
        }
        if (S.ListDepth > 0) --S.ListDepth;
        else S.CurList = nullptr;
    }

    // Structure test: flags of a block element, and whether it takes part in list or table building.
    void StructureTest(THtmlElemState& e) {
        TXML* n = e.Elem;
        if (e.Tag < 0 || !HtmlIsBlock(e.Tag)) return;
        const TXML* parent = e.Entry != THtmlNodeTable::kNone ? S.Nodes.At(e.Entry).Parent : S.ParentOf(n);
        if (!parent) return;
        e.Flags |= hfBlock;
        bool part = true;
        switch (e.Tag) {
            case htLi: part = S.CurList && IsList(parent->Tag()); break;
            case htOl: case htUl: part = HasChildTag(*n, htLi); break;
            case htTable: part = !NoTables() && !S.CurRow; break;
            case htTd: case htTh:
                part = !NoTables() && S.CurRow && !S.CurList && parent->Tag() == htTr &&
                       S.CountAncestors(n, htTable) == 1;
                break;
            case htTr:
                part = !NoTables() && !S.CurList && HasChildTag(*n, htTd, htTh) && S.CountAncestors(n, htTable) == 1;
                break;
            default: return;
        }
        e.Flags |= part ? hfTakesPart : hfPlainBlock;
        if (!part) return;
        if (IsList(e.Tag)) StartList(e);
        else if (e.Tag == htTable) Steps.StartTable(S, e);
        else if ((e.Tag == htTd || e.Tag == htTh) && Steps.StartCell) Steps.StartCell(S, e);
    }

    // The break a block's end asked for is made once: by the first node after it.
    void ParagraphBreak(THtmlElemState& e) {
        if (!(e.Flags & hfBlock) && !S.LastWasBlock) return;
        S.LastWasBlock = false;
        if (e.Tag == htTr && (e.Flags & hfTakesPart) && Steps.StartRow) Steps.StartRow(S, e);
        if (S.Ctx.CurPar->GetCharCount() == 0) return;
        if (S.CountAncestors(e.Elem, htLi) == 0 || e.Tag == htLi || IsList(e.Tag)) {
            HtmlNewParagraph(S);
        } else {
            S.Ctx.CurPar->AppendSpecialChar(scLineBreak);
            e.Flags |= hfLineBreak;
        }
    }

    void BuiltInDeclarations(THtmlElemState& e) {
        const bool plain = (e.Flags & hfPlainBlock) != 0;
        const int32_t t = e.Tag;
        if (t == htA) {
            std::wstring href;
            if (ReadAttr(*e.Elem, "href", href) && !href.empty() && S.CountAncestors(e.Elem, htA) == 0) {
                if (LinkUnderline) Push(cssTextDecoration, L"underline");
                if (!LinkColor.empty()) S.PushDeclaration(cssColor, LinkColor);
            }
        } else if (t == htB || t == htStrong) {
            Push(cssFontWeight, L"bold");
        } else if (t == htBig) {
            Push(cssFontSize, L"larger");
        } else if (t == htCode) {
            Push(cssFontFamily, L"monospace");
        } else if (t == htEm || t == htI) {
            Push(cssFontStyle, L"italic");
        } else if (t >= htH1 && t <= htH9) {
            static const wchar_t* const kSizes[] = {L"2em", L"1.5em", L"1.17em", L"1em", L"0.83em",
                                                    L"0.67em", L"0.67em", L"0.67em", L"0.67em"};
            static const wchar_t* const kMargins[] = {L"0.67em 0", L"0.83em 0", L"1em 0", L"1.33em 0", L"1.67em 0",
                                                      L"2.33em 0", L"2.33em 0", L"2.33em 0", L"2.33em 0"};
            Push(cssFontWeight, L"bold");
            Push(cssFontSize, kSizes[t - htH1]);
            if (!plain) Push(cssMargin, kMargins[t - htH1]);
        } else if (t == htImg) {
            Push(cssTextDecoration, L"none");
        } else if (t == htP) {
            if (!plain) Push(cssMargin, L"1em 0");
        } else if (t == htPre) {
            if (!plain) Push(cssMargin, L"1em 0");
            Push(cssFontFamily, L"monospace");
        } else if (t == htSmall) {
            Push(cssFontSize, L"smaller");
        } else if (t == htTd || t == htTh) {
            Push(cssVerticalAlign, L"middle");
            Push(cssBorderWidth, L"3");
            if (t == htTh) {
                Push(cssFontWeight, L"bold");
                Push(cssTextAlign, L"center");
            }
        } else if (t == htU) {
            Push(cssTextDecoration, L"underline");
        }
    }

    void Attributes(THtmlElemState& e) {
        TXML& n = *e.Elem;
        const bool cellPart = (e.Tag == htTd || e.Tag == htTh) && (e.Flags & hfTakesPart);
        for (int k = 0; k < n.AttrCount(); ++k) {
            const std::wstring& v = n.AttrValue(k);
            switch (HtmlAttrCode(n.AttrName(k))) {
                case haAlign: S.PushDeclaration(cssTextAlign, v); break;
                case haBgcolor: S.PushDeclaration(cssBackgroundColor, v); break;
                case haColor: if (e.Tag == htFont) S.PushDeclaration(cssColor, v); break;
                case haFace: if (e.Tag == htFont) S.PushDeclaration(cssFontFamily, v); break;
                case haHeight: S.PushDeclaration(cssHeight, v); break;
                case haWidth: S.PushDeclaration(cssWidth, v); break;
                case haStyle: HtmlParseDeclarations(S, v); break;
                case haColspan: case haRowspan:
                    if (cellPart && Steps.CellSpan) Steps.CellSpan(S, e, HtmlAttrCode(n.AttrName(k)) == haRowspan, v);
                    break;
                case haId: Bookmark(v); break;
                default: break;
            }
        }
    }

    void Bookmark(const std::wstring& name) {
        if (name.empty()) return;
        const std::wstring key = LowerW(name);
        if (S.BookmarkNames.count(key)) return;
        TField* f = S.Doc.CreateField(fkBookmark, 0, name);
        S.Ctx.CurPar->AppendFieldMark(ckFieldStart, f->Handle());
        S.Ctx.CurPar->AppendFieldMark(ckFieldEnd, f->Handle());
        S.BookmarkNames.insert(key);
    }

    void ListStyles(THtmlElemState& e) {
        if (!(e.Flags & hfTakesPart) || !(IsList(e.Tag) || e.Tag == htLi) || !S.CurList) return;
        const int n = std::min(8, S.ListDepth);
        for (int32_t k = e.FirstDecl; k <= e.LastDecl; ++k) {
            const THtmlDecl& d = S.Decls[static_cast<size_t>(k)];
            if (d.Prop != cssListStyle && d.Prop != cssListStyleType) continue;
            for (const std::wstring& w : HtmlSplitCssWords(d.Lower)) ListStyleWord(S.CurList->Levels[n], w, n);
        }
    }

    void Link(THtmlElemState& e) {
        std::wstring href;
        if (!ReadAttr(*e.Elem, "href", href) || S.CountAncestors(e.Elem, htA) != 0) return;
        const size_t hash = href.find(L'#');
        const std::wstring address = href.substr(0, hash);
        const std::wstring bookmark = hash == std::wstring::npos ? L"" : href.substr(hash + 1);
        if (address.empty() && bookmark.empty()) return;
        std::wstring title;
        ReadAttr(*e.Elem, "title", title);
        e.LinkField = S.Doc.CreateField(fkField, 88, BuildHyperlinkInstr(address, bookmark, title));
        e.LinkPar = S.Ctx.CurPar->Index;
        e.LinkChar = S.Ctx.CurPar->GetCharCount();
        e.LinkParObj = S.Ctx.CurPar;
        S.Ctx.CurPar->AppendFieldMark(ckFieldStart, e.LinkField->Handle());
    }

    // Steps up to the children; false when the node is skipped whole.
    bool Enter(TXML* n) {
        const int32_t tag = n->Tag();
        // Scripts, and style sheets outside the head, are no text.
        const size_t entry = S.Nodes.IndexOf(n, Hint);
        std::wstring_view text = n->Text();
        if (tag == kHtmlTextTag) {
            text = {};
            if (entry != THtmlNodeTable::kNone) {
                const THtmlNodeInfo& info = S.Nodes.At(entry);
                text = std::wstring_view(S.Texts).substr(info.TextAt, info.TextLength);
            }
        }
        if (tag == htScript || tag == htStyle || (tag < 0 && tag != kHtmlRootTag && text.empty())) return false;
        if (Stack.size() >= Stack.capacity()) return false;
        Stack.emplace_back();
        THtmlElemState& e = Stack.back();
        e.Elem = n;
        e.Tag = tag;
        e.Entry = entry;
        e.FirstDecl = S.DeclCount;
        e.SavedList = S.CurList;
        StructureTest(e);
        ParagraphBreak(e);
        BuiltInDeclarations(e);
        if (tag >= 0) {
            HtmlApplyStyleRules(S, e);
            Attributes(e);
        }
        e.LastDecl = S.DeclCount - 1;
        // The style computation reads these of block ancestors only: text nodes keep none.
        if (tag != kHtmlTextTag) {
            THtmlNodeInfo& info = e.Entry != THtmlNodeTable::kNone ? S.Nodes.At(e.Entry) : S.Nodes.Get(n);
            info.FirstDecl = e.FirstDecl;
            info.LastDecl = e.LastDecl;
        }
        HtmlParseStyle(S, e, Stack.size() > 1 ? &Stack[Stack.size() - 2] : nullptr);
        ListStyles(e);
        if (tag == htQ) {
            const size_t level = static_cast<size_t>(S.CountAncestors(n, htQ));
            while (e.Quotes.size() < 2 * level + 2) e.Quotes.push_back(L"\"");
            HtmlAppendText(S, e, e.Quotes[2 * level]);
            e.QuoteText = e.Quotes[2 * level + 1];
            e.InQuote = true;
        }
        if (!text.empty()) HtmlAppendText(S, e, text);
        if (tag == htA) Link(e);
        else if (tag == htBr) {
            HtmlFlushCharFormat(S, e);
            S.Ctx.CurPar->AppendSpecialChar(scLineBreak);
        } else if (tag == htHr) {
            if (Steps.HorizontalRule) Steps.HorizontalRule(S, e);
        } else if (tag == htImg) {
            if (Steps.Picture) Steps.Picture(S, e);
        } else if ((tag == htTable || tag == htTd || tag == htTh) && (e.Flags & hfTakesPart) && Steps.Widths) {
            Steps.Widths(S, e);
        }
        e.ParCountAtChildren = S.Doc.GetParCount();
        e.CharCountAtChildren = S.Ctx.CurPar->GetCharCount();
        return true;
    }

    void Leave(THtmlElemState& e) {
        if (e.InQuote) HtmlAppendText(S, e, e.QuoteText);
        const bool nothingAdded =
            S.Doc.GetParCount() == e.ParCountAtChildren && S.Ctx.CurPar->GetCharCount() == e.CharCountAtChildren;
        if (nothingAdded) HtmlFlushCharFormat(S, e);
        if (!(e.Flags & hfPlainBlock)) {
            if (e.LinkField) {
                TPar* par = S.Ctx.CurPar;
                if (par == e.LinkParObj && par->GetCharCount() == e.LinkChar) {
                    par->AppendText(" ");
                }
                par->AppendFieldMark(ckFieldEnd, e.LinkField->Handle());
            }
            if (e.Flags & hfTakesPart) {
                switch (e.Tag) {
                    case htLi: if (nothingAdded) HtmlNewParagraph(S); break;
                    case htOl: case htUl: EndList(e); break;
                    case htTd: case htTh: if (Steps.EndCell) Steps.EndCell(S, e); break;
                    case htTr: if (Steps.EndRow) Steps.EndRow(S, e); break;
                    case htTable: if (Steps.EndTable) Steps.EndTable(S, e); break;
                    default: break;
                }
            }
        }
        S.CurList = e.SavedList;
        S.DeclCount = e.FirstDecl;
        if (e.Tag != kHtmlTextTag) {
            THtmlNodeInfo& info =
                e.Entry < S.Nodes.Count() && S.Nodes.At(e.Entry).Key == e.Elem ? S.Nodes.At(e.Entry) : S.Nodes.Get(e.Elem);
            info.FirstDecl = 1;
            info.LastDecl = 0;
        }
        if (e.Tag != htBody) S.LastWasBlock = (e.Flags & hfBlock) != 0;
    }

    void Run(TXML* start) {
        if (!Enter(start)) return;
        while (!Stack.empty()) {
            THtmlElemState& top = Stack.back();
            if (top.Child < top.Elem->Count()) {
                Enter(top.Elem->Child(top.Child++));
                continue;
            }
            Leave(top);
            Stack.pop_back();
        }
    }
};

}  // namespace

void HtmlNewParagraph(THtmlReadState& s) {
    TPar* cur = s.Ctx.CurPar;
    const int32_t n = cur->GetCharCount();
    if (n == 0 || (cur->GetCharClass(n - 1) != 4 && cur->GetCharClass(n - 1) != 5)) cur->AppendParEnd();
    auto* par = new TPar(&s.Doc);
    par->Format = DefaultParFormat;
    par->Format.InTable = s.CurRow ? 1 : 0;
    s.Doc.AppendPar(par, stMain);
    s.Ctx.CurPar = par;
}

void HtmlFlushCharFormat(THtmlReadState& s, THtmlElemState& e) {
    TPar* par = s.Ctx.CurPar;
    if (s.WrittenPar != par) {
        s.Written = DefaultCharFormat;
        s.WrittenPar = par;
    }
    for (int p = 0; p < kCharPropCount; ++p) {
        if (p == cpDoubleStrike || p == cpCharStyle || (p >= cpShadow && p <= cpEngrave) || p == cpScale ||
            p == cpOffset || p == cpKerning)
            continue;
        if (p == cpColor && e.Tag == htHr) continue;
        const int32_t v = e.Format[p];
        if (v == kUndefined || v == s.Written[p]) continue;
        par->AppendCharProp(static_cast<uint8_t>(p), v);
        s.Written[p] = v;
    }
}

void HtmlAppendText(THtmlReadState& s, THtmlElemState& e, std::wstring_view text) {
    if (text.empty()) return;
    TFontManager& fm = FontManager();
    const int32_t face = e.Format[cpFont];
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        bool ascii = true;
        for (; end < text.size(); ++end) {
            const wchar_t ch = text[end];
            if (ch >= 32 && ch < 127) continue;
            if (ch < 32 || UnicodeToSpecialCode(ch) != kNotSpecialChar) break;
            ascii = false;
        }
        if (end > at) {
            TPar* par = s.Ctx.CurPar;
            // Characters no code page holds go in as Unicode characters under the element's own font.
            HtmlFlushCharFormat(s, e);
            AppendCodePageRuns(*par, s.CodePageScratch, text.data() + at, static_cast<int>(end - at), ascii, false,
                               [&](uint32_t cp) {
                                   if (face != kUndefined) {
                                       auto& cache = s.CharsetFont;
                                       if (cache.Face != face || cache.CodePage != cp) {
                                           cache.Face = face;
                                           cache.CodePage = cp;
                                           cache.Font = fm.GetFontIndexForCharset(fm.RegFontOf(face).faceGroup,
                                                                                  CodePageToCharset(cp));
                                       }
                                       e.Format[cpFont] = cache.Font >= 0 ? cache.Font : face;
                                   }
                                   HtmlFlushCharFormat(s, e);
                               });
            e.Format[cpFont] = face;
        }
        if (end < text.size()) {
            const wchar_t ch = text[end];
            if (ch == '\r') {
                HtmlFlushCharFormat(s, e);
                s.Ctx.CurPar->AppendSpecialChar(scLineBreak);
            } else if (ch >= 32) {
                HtmlFlushCharFormat(s, e);
                s.Ctx.CurPar->AppendSpecialChar(UnicodeToSpecialCode(ch));
            }
            ++end;  // other control characters (the picture's NUL among them) are dropped
        }
        at = end;
    }
}

void HtmlConvert(THtmlReadState& s, TXML* start) {
    TWalk walk(s);
    walk.Run(start);
}
