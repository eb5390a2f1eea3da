// The clipboard HTML reader's frame: the header's "StartHTML:", the read state, the paste target's base format
// and room, the built-in styles, the style sheets of the head and the conversion from the body.
#include "formats/html/HtmlReader.h"

#include <cstring>
#include <exception>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "editing/commands/PictureShapes.h"
#include "editing/paste/Paste.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/html/HtmlNames.h"
#include "formats/html/HtmlReaderInternal.h"
#include "foundation/xml/Xml.h"

namespace {

constexpr uint8_t kPropertiesOnlyFlag = 136;

// The offset after "StartHTML:", searched up to the end or a NUL; -1 when there is none or it points past the
// end.
int64_t StartOffset(const uint8_t* cur, const uint8_t* end) {
    static const char kKey[] = "StartHTML:";
    constexpr size_t kLen = sizeof kKey - 1;
    const uint8_t* p = cur;
    for (; p < end && *p; ++p)
        if (static_cast<size_t>(end - p) >= kLen && std::memcmp(p, kKey, kLen) == 0) break;
    if (p >= end || !*p) return -1;
    p += kLen;
    int64_t n = 0;
    int digits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits) {
        n = n * 10 + (*p - '0');
        if (n > 0x7FFFFFFF) break;
    }
    if (digits == 0 || n > 0x7FFFFFFF) n = 0x7FFFFFFF;
    if (n >= end - cur) return -1;
    return n;
}

// The document being pasted into lends the base font, language, size and available room; without one the
// 8.5 by 11 inch defaults stay.
void TakePasteTarget(THtmlReadState& s) {
    TDoc* target = PasteDestination();
    if (!target) return;
    TCharFormatRec f;
    if (target->Selection && target->Selection->GetCount() > 0 && target->HasSelection())
        target->GetCharFormatAtPos(target->Selection->GetRange(0)->StartPos, f);
    else
        f = target->TypingFormat;
    if (f[cpFont] != kUndefined) s.BaseFormat[cpFont] = f[cpFont];
    if (f[cpLanguage] != kUndefined) s.BaseFormat[cpLanguage] = f[cpLanguage];
    TStyleList& styles = target->GetStyles();
    if (styles.Count() > 0) {
        TCharFormatRec normal;
        styles.GetStyle(0)->GetEffectiveFormats(&normal, nullptr, 0);
        if (normal[cpSize] != kUndefined && normal[cpSize] > 0) s.BaseFormat[cpSize] = normal[cpSize];
    }
    // A document without text or sections (a scratch one) has no room of its own: the defaults stay.
    if (target->GetParCount() > 0 && target->Sections.Count() > 0 && target->CaretPos.ParIndex >= 0 &&
        target->CaretPos.ParIndex < target->GetParCount())
        GetAvailableSize(*target, s.AvailWidth, s.AvailHeight);
}

void ImportBuiltInStyles(TDoc& doc) {
    const TStyleList& sheet = StyleManager().DefaultStyleSheet();
    TImportStylesInfo info(&sheet);
    for (int i = 0; i < sheet.Count(); ++i)
        if (i == 0 || sheet.GetStyle(i)->IsHeading()) info.Requested.AddInt(i);
    doc.GetStyles().ImportStyles(info, false);
}

bool Read(THtmlReadState& s) {
    TDocOpenContext& ctx = s.Ctx;
    if (s.Doc.GetStateFlag(kPropertiesOnlyFlag)) return true;
    const uint8_t* cur = ctx.Input.Cur;
    const uint8_t* end = ctx.Input.End;
    if (!cur || !end || end <= cur) return true;
    const int64_t offset = StartOffset(cur, end);
    if (offset < 0) return true;
    HtmlTokenize(s, HtmlDecodeUtf8(cur + offset, end));
    HtmlFoldWhitespace(s);

    s.BaseFormat = DefaultCharFormat;
    TakePasteTarget(s);
    ImportBuiltInStyles(s.Doc);
    for (int i = 0; i < s.Doc.Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(s.Doc.Fields[i]);
        if (f->Kind != fkBookmark) continue;
        std::wstring key = f->Instruction;
        for (wchar_t& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<wchar_t>(c + 32);
        s.BookmarkNames.insert(key);
    }

    TXML* html = s.Root->FindChildByTag(htHtml);
    TXML* head = html->FindChildByTag(htHead);
    for (int i = 0; i < head->Count(); ++i) {
        TXML* style = head->Child(i);
        if (style->Tag() != htStyle) continue;
        for (int k = 0; k < style->Count(); ++k)
            if (style->Child(k)->Tag() < 0) HtmlReadStyleSheet(s, std::wstring(s.TextOf(style->Child(k))));
    }
    TXML* start = html->FindChildByTag(htBody);
    if (start->IsEmpty()) {
        start = s.Root;
        start->SetTag(htBody);
        s.NoteTag(htBody);
    }
    HtmlConvert(s, start);
    if (s.LastWasBlock && ctx.CurPar->GetCharCount() > 0) HtmlNewParagraph(s);
    return s.Result;
}

}  // namespace

THtmlObjectSteps& HtmlObjectSteps() {
    static THtmlObjectSteps steps;
    return steps;
}

THtmlReadState::THtmlReadState(TDocOpenContext& ctx) : Ctx(ctx), Doc(*ctx.Doc) {}

THtmlReadState::~THtmlReadState() {
    if (HtmlObjectSteps().Release) HtmlObjectSteps().Release(*this);
    if (Root) ReleaseXMLTree(Root);
}

bool ReadHtml(TDocOpenContext& ctx) {
    TXMLAttributesScope attributes;
    try {
        THtmlReadState s(ctx);
        return Read(s);
    } catch (const std::exception&) {
        return false;  // the frame gives the load up
    }
}

void InstallHtmlReader() {
    RegisterDocReader(kFormatHtml, ReadHtml);
}
