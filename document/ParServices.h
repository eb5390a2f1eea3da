// What paragraphs ask of services built elsewhere (the spell-check manager, shapes). The spell-check manager
// installs its answers when it is created, until then the fallbacks below hold; the shapes' answers are the
// defaults.
#pragma once
#include <cstdint>

class TField;
class TObject;
class TPar;

// Until installed: change count 0, no spellchecker.
struct TSpellcheckQueries {
    int32_t (*changeCount)() = nullptr;
    int (*spellcheckerCount)() = nullptr;
};
TSpellcheckQueries SetSpellcheckQueries(const TSpellcheckQueries& queries);  // returns the previous ones
int32_t SpellcheckChangeCount();
int InstalledSpellcheckerCount();

// The shape engine's answers (ParObjects.cpp), the defaults of the queries below: an object that is not a
// shape is no horizontal line and records nothing; a field stands for the shape linked to it (LinkAnchorField).
bool ShapeObjectIsHorizontalLine(TObject* object);
TObject* ShapeObjectOfField(TField* field);
void PlaceShapeObject(TObject* object, TPar* par, int32_t charIndex, TField* field);

// Anchored objects (kind-28 characters) and the objects of shape-anchor fields; tests may install others.
struct TAnchoredObjectQueries {
    bool (*isHorizontalLine)(TObject* shape) = ShapeObjectIsHorizontalLine;
    TObject* (*objectOfField)(TField* field) = ShapeObjectOfField;
    // Records where the object stands; field is nil for an anchored-object character.
    void (*placeObject)(TObject* shape, TPar* par, int32_t charIndex, TField* field) = PlaceShapeObject;
};
TAnchoredObjectQueries SetAnchoredObjectQueries(const TAnchoredObjectQueries& queries);
const TAnchoredObjectQueries& AnchoredObjectQueries();
