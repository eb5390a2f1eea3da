// The font dialog's preview: the sample between underscores that keep the base format, in a centred paragraph of
// a scratch document whose page is too wide to wrap, laid out and painted as the document window would show it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/FormatRec.h"
#include "graphics/GraphicsTypes.h"

class TDoc;
struct HDC__;

// A caller's sample text for the calls of the dialog it makes while this lives (the footnote's start-at text, a
// list level's label), in place of the selection's text.
class TFontPreviewSampleScope {
public:
    explicit TFontPreviewSampleScope(std::string text);
    ~TFontPreviewSampleScope();
    TFontPreviewSampleScope(const TFontPreviewSampleScope&) = delete;
    TFontPreviewSampleScope& operator=(const TFontPreviewSampleScope&) = delete;

private:
    std::string previous_;
};
const std::string& FontPreviewSampleText();

// The sample (UTF-8): the caller's text, else the active document's selected text as far as the first range reaches
// in its first paragraph; spaces trimmed at both ends; when that leaves nothing, the font name, else "Preview".
std::string FontPreviewSample(const std::wstring& fontName);

// The scratch document, kept between redraws of one dialog.
class TFontPreview {
public:
    TFontPreview();
    ~TFontPreview();
    TFontPreview(const TFontPreview&) = delete;
    TFontPreview& operator=(const TFontPreview&) = delete;

    // Fills area (whose top left is the origin of dc) with the window background, paints the sample's first line
    // in rec's format and frames the area.
    void Paint(HDC__* dc, const TRect& area, const TCharFormatRec& rec, const std::string& sample);

    TDoc& Doc() { return *doc_; }
    // Where the last paint put the line's top left (pixels in area); the line's pixel height.
    int32_t LineLeft = 0, LineTop = 0, LineHeight = 0;

private:
    std::unique_ptr<TDoc> doc_;
};
