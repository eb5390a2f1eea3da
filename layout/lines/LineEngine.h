// The line-breaking engine's entries for the flow: spacing and borders with the fallbacks of the line queries
// (document/paragraphs/LineServices.h), the flow's forced break, and the engine's installation.
#pragma once
#include <cstdint>

class TPar;

// The answers with their fallbacks.
int32_t EffectiveSpaceBefore(const TPar& par);
int32_t EffectiveSpaceAfter(const TPar& par);
void GetParBorderSpan(const TPar& par, int32_t& first, int32_t& last);
// TDoc::GetParShadingSpan for a paragraph of a document; the paragraph alone otherwise (as for borders).
void GetParShadingSpan(const TPar& par, int32_t& first, int32_t& last);
// Width plus distance of the bottom border (the paragraph ends its border group) or of the between border;
// 0 for an auxiliary paragraph, without a border set, or for a border without a line.
int32_t GetLowerBorderExtent(const TPar& par);

// The flow's forced break: while set, a line of the paragraph whose end has reached the character index ends
// there. A nil paragraph clears it.
void SetForcedLineBreak(const TPar* par, int32_t charIndex);

// Plugs TLine::Build and TLine::CalcHeight into the paragraph's seam (layout engine start-up).
void InstallLineBuilder();
