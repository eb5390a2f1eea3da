// Records of paragraph formatting, list definitions, the default language and the hyphenation options.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "document/Doc.h"
#include "editing/undo/UndoRecord.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"

class TAutoList;

// Paragraph deltas: per changed paragraph its index (int32), the number n of changed properties (byte), then n
// pairs of property index (byte, 0-23) and value (int32): 5 + 5n bytes, little-endian. Symmetric: each pair
// holds the new value before an application and the old one after.
class TFormatParsOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    // Builds the deltas: a pair for the paragraph, joining the block of the paragraph added last; a property of
    // a paragraph already changed takes the new value in its pair.
    void AddChange(int32_t parIndex, int prop, int32_t value);
    bool HasChange(int32_t parIndex, int prop) const;
    void Undo() override;

    TMemory Deltas;

private:
    int32_t lastBlock_ = -1;                          // offset of the last block while building
    std::unordered_map<int64_t, int32_t> valueAt_;  // (paragraph, property) -> offset of its value while building
};

// Swaps one level's character format.
class TFormatListLevelOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    TAutoList* List = nullptr;
    int32_t Level = 0;
    TCharFormatRec CharFormat{};
};

// Exchanges the contents of a list of the document and the record's copy.
class TFormatAutoListOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    ~TFormatAutoListOperation() override;
    void Undo() override;

    TAutoList* List = nullptr;  // in the document
    TAutoList* Copy = nullptr;  // owned
};

class TChangeDefLangOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    int32_t Language = 0;
};

class TChangeHyphOptionsOperation : public TSubOperation {
public:
    using TSubOperation::TSubOperation;
    void Undo() override;

    THyphenationOptions Options{};
};
