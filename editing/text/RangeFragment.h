// A copy of document ranges as one content fragment, with copies of the objects the content holds, ready to be
// inserted elsewhere in the same document (drag and drop).
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"

class TDoc;
class TField;
class TSection;
class TShape;
struct TDocRangeRec;

// Where the copy will go, which decides what its structure can become there.
struct TFragmentTarget {
    bool inTable = false;          // the paragraphs take the target's table flag
    bool sectionsAllowed = false;  // main text outside tables: section breaks stay section breaks
    bool moving = false;           // the source goes: its bookmarks and locked ranges travel with the content
};

class TRangeFragmentBuilder {
public:
    TRangeFragmentBuilder(TDoc& doc, const TFragmentTarget& target) : doc_(doc), target_(target) {}
    // The copied objects are freed unless the fragment was handed over.
    ~TRangeFragmentBuilder();
    TRangeFragmentBuilder(const TRangeFragmentBuilder&) = delete;
    TRangeFragmentBuilder& operator=(const TRangeFragmentBuilder&) = delete;

    // Appends the range (start before end); a range after another starts a paragraph of its own.
    void AddRange(const TDocRangeRec& range);
    // From here on the copied objects belong to whoever inserts the fragment.
    void HandOver() { objects_.clear(); }

    TMemory Fragment;
    int32_t ParBreaks = 0;
    int32_t Chars = 0;
    bool HasNoteReference = false;  // a note reference was met; the copy holds neither it nor its note

private:
    struct TObjectCopy {
        uint8_t kind;  // the content kind that refers to it
        void* object;
    };
    void AppendStream(const uint8_t* p, int32_t from, int32_t to);
    void AppendParEnd(const TParFormatRec& format);
    bool Carries(const TField& field) const;
    TField* FieldCopy(TField* field);

    TDoc& doc_;
    TFragmentTarget target_;
    std::vector<TObjectCopy> objects_;             // copies not yet handed over
    std::unordered_map<TField*, TField*> copies_;  // fields of the current range with both marks in it
    bool endsWithPar_ = true;                      // nothing yet, or the fragment ends with a paragraph end
    TParFormatRec lastFormat_{};
};
