// Changes of a document's style list built from another document's styles: the list definitions those styles use
// come over as copies that join the document in the change's own undo step.
#pragma once
#include <memory>

class TDoc;
class TFormatStyleListInfo;

// Every working style whose list definition is neither the document's nor one the record adds already points to
// a copy of it (one copy per definition, shared by the styles that used it), which the record adds to the
// document with the change; a style whose definition is gone loses its list.
void AdoptForeignStyleLists(TFormatStyleListInfo& info, TDoc& doc);

// A change that replaces the document's styles by copies of source's: every old style goes, and a paragraph
// takes the new style of its old style's name, else Normal.
std::unique_ptr<TFormatStyleListInfo> StyleListReplacement(TDoc& doc, TDoc& source);
