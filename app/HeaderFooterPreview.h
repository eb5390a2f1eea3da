// A header or footer no page of its document shows, seen on pages of its own in the document viewer.
#pragma once

class TDoc;
class TField;
class TSection;

// The story's text in a private document laid out with the section's settings; returns once the viewer has
// closed, and the private document is gone.
void PreviewHeaderFooterStory(TDoc& doc, const TSection& section, TField* story);
