// What paragraphs ask of services built elsewhere (the spell-check manager, shapes). The spell-check manager
// installs its answers when it is created, until then the fallbacks below hold; the shapes' answers are the
// fallbacks of the anchored objects.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TDoc;
class TField;
class TObject;
class TPar;

// What paragraphs, their word lists and the language manager ask of the spell-check manager. Until installed:
// change count 0 and no spellchecker, so no word is accepted, words keep their form, a number is digits (with ","
// "." "/" ":" between digits) optionally followed by letters, and a word is its own dictionary form.
struct TSpellcheckServices {
    int32_t (*changeCount)() = nullptr;
    int (*spellcheckerCount)() = nullptr;  // the installed spellcheckers
    // The spellchecker of the language accepts the word.
    bool (*acceptsWord)(int32_t language, const std::string& word) = nullptr;
    // The word as the dictionaries compare it (NormalizeWordForSpellcheck without stripping).
    std::string (*normalizeWord)(const std::string& word, int32_t language) = nullptr;
    bool (*isNumberWord)(const std::string& word) = nullptr;          // a number, or SplitOrdinal splits it
    std::string (*dictionaryForm)(const std::string& word, int32_t language) = nullptr;

    // ---- checking (until installed nothing is checked and the marks already stored are drawn)
    // TDoc.RestartSpellCheck: checking starts again, unless the document forbids it.
    void (*restart)(TDoc& doc) = nullptr;
    // Spelling as you type: after a word separator the word before it is checked; inside a word the word at the
    // caret is marked pending. Without it a separator checks the typed word (checkTypedWord).
    void (*checkWhileTyping)(TDoc& doc, bool afterSeparator) = nullptr;
    // TDoc.CheckTypedWord: the word typed before the caret left it.
    void (*checkTypedWord)(TDoc& doc) = nullptr;
    // A span of a paragraph at once (the check manager's mode 2); the caller has pushed state flags 122 and 123.
    void (*checkSpan)(TDoc& doc, int32_t parIndex, int32_t start, int32_t end) = nullptr;
    // The background pass is checking right now: a line painted meanwhile (behind a box the pass raised) shows
    // the marks already stored instead of starting a check of its own. Fallback: false.
    bool (*checksInBackground)() = nullptr;
};
int32_t SpellcheckChangeCount();
int InstalledSpellcheckerCount();

// The shape engine's answers (ParObjects.cpp), the defaults of the queries below: an object that is not a
// shape is no horizontal line and records nothing; a field stands for the shape linked to it (LinkAnchorField).
bool ShapeObjectIsHorizontalLine(TObject* object);
TObject* ShapeObjectOfField(TField* field);
void PlaceShapeObject(TObject* object, TPar* par, int32_t charIndex, TField* field);

// Anchored objects (kind-28 characters) and the objects of shape-anchor fields; tests may install others. Until
// installed, the shape engine's answers above hold.
struct TAnchoredObjectServices {
    bool (*isHorizontalLine)(TObject* shape) = nullptr;
    TObject* (*objectOfField)(TField* field) = nullptr;
    // Records where the object stands; field is nil for an anchored-object character.
    void (*placeObject)(TObject* shape, TPar* par, int32_t charIndex, TField* field) = nullptr;
};
// The answers with their fallbacks.
bool IsHorizontalLineObject(TObject* shape);
TObject* AnchoredObjectOfField(TField* field);
void PlaceAnchoredObject(TObject* shape, TPar* par, int32_t charIndex, TField* field);
