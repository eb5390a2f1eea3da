// Taking a built-in style into a document's style list when it lacks one, as a recorded style-list change.
#pragma once
#include <cstdint>

class TDoc;
class TStyle;

// Called on the imported copy before it is installed, to give it what the caller needs (tab stops).
using TImportedStyleAdjust = void (*)(TDoc& doc, TStyle& style);

// The index of the document's style of that built-in id; when there is none, the built-in style sheet's is
// imported (with its base and next styles when missing) as one style-list change, undone with the command that
// runs it. -1 when neither has the style.
int32_t EnsureBuiltInStyle(TDoc& doc, int32_t builtInId, TImportedStyleAdjust adjust = nullptr);
