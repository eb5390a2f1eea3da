// Declarations shared by the form reader's files.
#pragma once
#include "foundation/runtime/Errors.h"
#include "framework/components/FormReader.h"

// Counts one level of nesting for its scope; one level too many ends the reading.
class TReader::TNesting {
public:
    explicit TNesting(TReader& reader) : reader_(reader) {
        if (reader_.nesting_ >= kMaxFormNesting) Abort();
        ++reader_.nesting_;
    }
    ~TNesting() { --reader_.nesting_; }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;

private:
    TReader& reader_;
};
