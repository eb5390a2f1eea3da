// What paragraphs ask of services built elsewhere (the spell-check manager, shapes). Each service installs its
// answers when it is created; until then the fallbacks below hold.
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

// Anchored objects (kind-28 characters) and the objects of shape-anchor fields. Until installed: no object is
// a horizontal line, a field stands for no object, nothing is recorded.
struct TAnchoredObjectQueries {
    bool (*isHorizontalLine)(TObject* shape) = nullptr;
    TObject* (*objectOfField)(TField* field) = nullptr;
    // Records where the object stands; field is nil for an anchored-object character.
    void (*placeObject)(TObject* shape, TPar* par, int32_t charIndex, TField* field) = nullptr;
};
TAnchoredObjectQueries SetAnchoredObjectQueries(const TAnchoredObjectQueries& queries);
const TAnchoredObjectQueries& AnchoredObjectQueries();
