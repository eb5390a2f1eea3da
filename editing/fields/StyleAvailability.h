// Making the built-in styles that tables of contents, indexes and notes use available in a document: taken from
// a style source, a template or the default template, else made from the program's built-in styles; every
// change is recorded as a style-list change of the open operation.
#pragma once
#include <cstdint>

class TDoc;
class TStyle;
struct TGenerateTOC_Options;

// Called on an imported copy before it is installed, to give it what the caller needs (tab stops).
using TImportedStyleAdjust = void (*)(TDoc& doc, TStyle& style);

// The document's style of the built-in id, imported from the default template of its format or else from the
// built-in style list when it lacks one; with clearList an imported style forgets its list, and adjust is
// called on it before it goes in. The style's index, -1 when none could be made.
int32_t EnsureStyle(TDoc& doc, int32_t builtInId, bool clearList = false, TImportedStyleAdjust adjust = nullptr);
// "TOC Title" and "TOC 1" to the TOC style of the options' level count: imported from the style source, the
// template (only when not updating and a template is named) and the default template (unless the document is
// a template itself), then what is still missing made from the built-in styles. Nil sources are skipped.
void EnsureTocStyles(TDoc& doc, TDoc* styleSource, TDoc* templateDoc, const TGenerateTOC_Options& options,
                     TDoc* defaultTemplate);
// The default template document of the document's format; nil while no template documents can be opened.
TDoc* DefaultTemplateDoc(TDoc& doc);
