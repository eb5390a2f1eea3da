// The document window's rulers: where they stand, when they show, and the answers they give the engine.
#pragma once
#include "graphics/GraphicsTypes.h"

class TDocForm;

// Shows or hides the rulers by the view options and places them in the live pane; mayShow is false while the
// toolbars are customised or full screen hides them.
void LayoutRulers(TDocForm& form, const TRect& pane, bool mayShow);

// The rulers follow the documents (the engine tells when they are stale) and answer the engine's questions.
void InstallRulers();
void RemoveRulers();
