// Copying: the selection goes into a scratch bank document, and every clipboard format of the copy is written
// from it in the order a paste looks for them, followed by the markers that tell the paste how the copy was shaped.
#include "tools/clipboard/CopySelection.h"

#include <windows.h>
#include <objidl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "editing/paste/Paste.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/FileNames.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "tools/clipboard/ClipboardManager.h"
#include "tools/clipboard/VavireBank.h"

namespace {

HGLOBAL GlobalBlock(const void* data, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size);
    if (!block) return nullptr;
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, data, size);
        GlobalUnlock(block);
    }
    return block;
}

// The text as the clipboard wants it: every paragraph end as CR LF.
std::wstring WithCrLf(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            out += L"\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// One copy: the bank, its range, the picture and the source it came from.
struct TCopy {
    TClipboardManager& Manager;
    TDoc& Source;
    TVavireBank Bank;
    TDocRangeRec Range{};
    TShape* Picture = nullptr;
    bool ShapesOnly = false;

    TCopy(TClipboardManager& manager, TDoc& source) : Manager(manager), Source(source), Bank(&source) {}

    std::wstring HyperlinkLines();
    std::wstring Text();
    HANDLE Render(uint32_t format);
    HANDLE RenderBitmap();
    HANDLE RenderMetafile();
    HANDLE RenderHtml();
};

// The copy-hyperlink command's lines: each link's address, with "#" and its bookmark when it names one.
std::wstring TCopy::HyperlinkLines() {
    std::vector<TField*> links;
    TList* copied = Manager.CopiedHyperlinks;
    if (copied && copied->Count() == 1) {
        links.push_back(static_cast<TField*>((*copied)[0]));
    } else {
        for (int i = 0; i < Source.Fields.Count(); ++i) {
            auto* field = static_cast<TField*>(Source.Fields[i]);
            if (field->Kind != fkField || field->Type != ftHyperlink) continue;
            TDocRangeRec range{};
            if (Source.GetFieldRange(field, range) && Source.IsPosSelected(range.StartPos)) links.push_back(field);
        }
    }
    std::wstring lines;
    for (TField* link : links) {
        const THyperlinkInstr instr = ParseHyperlinkInstr(link->Instruction);
        if (!lines.empty()) lines += L"\r\n";
        lines += instr.Address;
        if (!instr.Bookmark.empty()) lines += L"#" + instr.Bookmark;
    }
    return lines;
}

std::wstring TCopy::Text() {
    if (Manager.CopiedHyperlinks) return HyperlinkLines();
    if (IsDocRangeEmpty(Range)) return {};
    std::wstring text;
    Bank.Doc->GetRangeTextW(Range, 0, text);
    return WithCrLf(text);
}

// The picture drawn over white at its own size.
HANDLE TCopy::RenderBitmap() {
    const int w = std::max(1, Picture->Props->NaturalWidth * std::max(1, Picture->Props->ScaleX) / 100 / 15);
    const int h = std::max(1, Picture->Props->NaturalHeight * std::max(1, Picture->Props->ScaleY) / 100 / 15);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    if (!dc || !bitmap) {
        if (dc) DeleteDC(dc);
        if (bitmap) DeleteObject(bitmap);
        throw EAbort();
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    try {
        Picture->PaintPicture(dc, TRect{0, 0, w, h}, 0xFFFFFF, 0);
    } catch (...) {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
        Picture->Picture->SetUnloaded(true);
        throw EAbort();
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

HANDLE TCopy::RenderMetafile() {
    const int w = std::max(1, Picture->Props->NaturalWidth / 15), h = std::max(1, Picture->Props->NaturalHeight / 15);
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (!dc) throw EAbort();
    Picture->PaintPicture(dc, TRect{0, 0, w, h}, 0xFFFFFF, 0);
    return CloseEnhMetaFile(dc);
}

HANDLE TCopy::RenderHtml() {
    const auto write = Answers<THtmlClipServices>().writeClipPage;
    if (!write) return nullptr;
    const std::string& folder = Manager.HtmlClipFolder;
    if (!write(*Bank.Doc, Range, folder)) return nullptr;
    const std::string path = folder + "clip.htm";
    TMemory page;
    try {
        page.LoadFromFile(path);
    } catch (...) {
        return nullptr;
    }
    DeleteFileW(WideFileName(path).c_str());
    const std::string clip =
        BuildHtmlClip(std::string(reinterpret_cast<const char*>(page.Data()), static_cast<size_t>(page.Length())));
    return clip.empty() ? nullptr : GlobalBlock(clip.data(), clip.size());
}

HANDLE TCopy::Render(uint32_t format) {
    if (format == CF_TEXT || format == CF_UNICODETEXT) {
        const std::wstring text = Text();
        if (text.empty()) return nullptr;
        if (format == CF_UNICODETEXT) return GlobalBlock(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
        std::string bytes(static_cast<size_t>(n), '\0');
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n, nullptr,
                            nullptr);
        return GlobalBlock(bytes.c_str(), bytes.size() + 1);
    }
    if (format == cfRichText) {
        TMemory rtf;
        const auto save = Answers<TPasteServices>().saveMemory;
        uint8_t flags = 0;
        if (ShapesOnly) flags |= 0x40;
        if (!save || !save(*Bank.Doc, Range, 0, flags, rtf)) throw EAbort();
        if (rtf.Length() == 0) return nullptr;
        rtf.AppendByte(0);
        return GlobalBlock(rtf.Data(), static_cast<size_t>(rtf.Length()));
    }
    if (format == cfHtml) return RenderHtml();
    if (format == CF_BITMAP) return Picture ? RenderBitmap() : nullptr;
    if (format == CF_ENHMETAFILE) return Picture ? RenderMetafile() : nullptr;
    if (format == cfColumnBlock || format == cfNonWholeWords) {
        const uint8_t one = 1;
        return GlobalBlock(&one, 1);
    }
    if (format == cfTableSelectionType) {
        const uint8_t kind = static_cast<uint8_t>(Bank.TableSelKind == 255 ? 0 : Bank.TableSelKind);
        return GlobalBlock(&kind, 1);
    }
    if (format == CF_LOCALE) {
        const uint32_t language = static_cast<uint32_t>(Source.CurCharFormat[cpLanguage]);
        return GlobalBlock(&language, sizeof language);
    }
    return nullptr;
}

}  // namespace

std::string BuildHtmlClip(const std::string& html) {
    if (html.empty()) return {};
    static const char kStart[] = "<!--StartFragment-->\r\n";
    static const char kEnd[] = "<!--EndFragment-->\r\n";
    const size_t size = html.size();
    size_t start = html.find(kStart);
    size_t end = html.find(kEnd);
    start = start == std::string::npos ? 0 : start + sizeof kStart - 1;
    // The CR LF before the end marker stays outside the fragment.
    end = end == std::string::npos || end < 2 ? size : end - 2;
    if (end < start) end = start;
    char header[kHtmlClipHeaderSize + 1];
    std::snprintf(header, sizeof header,
                  "Version:0.9\r\nStartHTML:%.10d\r\nEndHTML:%.10d\r\nStartFragment:%.10d\r\nEndFragment:%.10d\r\n",
                  kHtmlClipHeaderSize, static_cast<int>(kHtmlClipHeaderSize + size),
                  static_cast<int>(kHtmlClipHeaderSize + start), static_cast<int>(kHtmlClipHeaderSize + end));
    return std::string(header, kHtmlClipHeaderSize) + html;
}

void TClipboardManager::CopySelection(TDoc& source, uint32_t format, tagSTGMEDIUM* medium) {
    TCopy copy(*this, source);
    copy.ShapesOnly = source.SelectedShapes.Count() > 0 && !source.HasSelection();
    {
        const uint32_t saved = Options().optionFlags;
        Options().optionFlags &= ~static_cast<uint32_t>(ofSmartCutPaste);
        try {
            copy.Bank.AppendSelection(source);
        } catch (...) {
            Options().optionFlags = saved;
            throw;
        }
        Options().optionFlags = saved;
    }
    TDoc& bank = *copy.Bank.Doc;
    const int32_t last = bank.GetStoryLastPar(stMain);
    SetDocPos(0, 0, copy.Range.StartPos);
    SetDocPos(last, bank.GetParLength(last), copy.Range.EndPos);
    if (!copy.ShapesOnly) {
        // The final paragraph mark is not part of the copy.
        if (copy.Range.EndPos.CharIndex > 0) {
            --copy.Range.EndPos.CharIndex;
        }
        // At a paragraph's start the copy ends with the paragraph before, its mark included.
        if (copy.Range.EndPos.CharIndex == 0 && copy.Range.EndPos.ParIndex > 0) {
            const int32_t p = copy.Range.EndPos.ParIndex - 1;
            SetDocPos(p, bank.GetParLength(p), copy.Range.EndPos);
        }
    }

    // The picture: the one shape the copy holds (a horizontal line is none), else the first selected shape.
    if (bank.IsSingleShapeRange(copy.Range)) {
        auto* shape = static_cast<TShape*>(bank.GetShapeAt(copy.Range.StartPos));
        if (shape && !shape->IsHorizontalLine()) copy.Picture = shape;
    } else if (!source.HasSelection() && source.SelectedShapes.Count() > 0) {
        copy.Picture = static_cast<TShape*>(source.SelectedShapes[0]);
    }

    if (medium) {
        HANDLE handle = copy.Render(format);
        medium->tymed = format == CF_BITMAP ? TYMED_GDI : format == CF_ENHMETAFILE ? TYMED_ENHMF : TYMED_HGLOBAL;
        medium->hGlobal = static_cast<HGLOBAL>(handle);
        medium->pUnkForRelease = nullptr;
        return;
    }

    EmptyClipboard();
    std::vector<uint32_t> formats;
    formats.push_back(cfHtml);
    formats.push_back(cfRichText);
    if (!copy.Picture && source.HasSelection() && !bank.IsSingleShapeRange(copy.Range))
        formats.push_back(CF_UNICODETEXT);
    if (copy.Picture) {
        if (copy.Picture->Picture && copy.Picture->Picture->GetKind() == pkMetafile) formats.push_back(CF_ENHMETAFILE);
        formats.push_back(CF_BITMAP);
    }
    const bool columnBlock = source.Selection && source.Selection->IsColumnBlock;
    if (columnBlock) formats.push_back(cfColumnBlock);
    if (columnBlock || copy.Picture || !source.HasSingleRangeSelection() ||
        !source.AllRangesWholeWords(*source.Selection))
        formats.push_back(cfNonWholeWords);
    if (source.SelectionInOneTable() && copy.Bank.TableSelKind != 255) formats.push_back(cfTableSelectionType);
    if (source.CurCharFormat[cpLanguage] != kUndefined && source.CurCharFormat[cpLanguage] != 0)
        formats.push_back(CF_LOCALE);
    for (uint32_t f : formats) {
        HANDLE handle = copy.Render(f);
        if (!handle) continue;
        if (!SetClipboardData(f, handle)) {
            if (f == CF_BITMAP) DeleteObject(handle);
            else if (f == CF_ENHMETAFILE) DeleteEnhMetaFile(static_cast<HENHMETAFILE>(handle));
            else GlobalFree(handle);
        }
    }
    LastCopyFormat = source.FormatId;
}
