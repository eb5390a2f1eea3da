// Handles of referable objects: what survives a 32-bit record and what a freed handle leads to.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "document/HandleTable.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"

namespace {

// Exercises the handle table with two small classes that each own a handle slot, so a handle's
// life is tied to its object's. The tests turn objects into handles and back: after a trip through
// a packed record, after the object is deleted, and for numbers that were never issued.
class Referable : public TObject {
public:
    Referable() : slot_(this) {}
    THandle Handle() const { return slot_.Get(); }

private:
    THandleSlot slot_;
};

class Other : public TObject {
public:
    Other() : slot_(this) {}
    THandle Handle() const { return slot_.Get(); }

private:
    THandleSlot slot_;
};

}  // namespace

TEST(HandleTable, AReferenceSurvivesA7ByteRecord) {
    Referable obj;
    TMemory buffer;
    // The handle travels as a signed 32-bit value and is cast back below, so its bit pattern must
    // come through unchanged even with the top bit set.
    AppendFormatRecord(buffer, 27, static_cast<int32_t>(HandleOf(&obj)));
    TFormatRec rec;
    std::memcpy(&rec, buffer.Data(), sizeof rec);
    EXPECT_EQ(ObjectOf<Referable>(static_cast<THandle>(rec.value)), &obj);
    EXPECT_EQ(ObjectOf<Other>(static_cast<THandle>(rec.value)), nullptr);  // another class
    EXPECT_EQ(HandleOf<Referable>(nullptr), kNoHandle);
    EXPECT_EQ(ObjectOfHandle(kNoHandle), nullptr);
}

TEST(HandleTable, AFreedHandleNeverLeadsToALiveObject) {
    // The count is compared with this starting value, not with zero, so handles already held
    // elsewhere don't matter.
    const int live = LiveHandleCount();
    auto* first = new Referable;
    const THandle stale = first->Handle();
    delete first;
    EXPECT_EQ(ObjectOfHandle(stale), nullptr);
    EXPECT_EQ(LiveHandleCount(), live);
    // Churn far beyond the generations of one slot: the stale handle must stay dead.
    for (int round = 0; round < 3000; ++round) {
        // Three objects live at once in each round, so 9000 handles are issued in all and freed
        // slots have every chance to be used again.
        std::vector<Referable*> batch;
        for (int i = 0; i < 3; ++i) batch.push_back(new Referable);
        for (Referable* r : batch) {
            ASSERT_NE(r->Handle(), stale);
            ASSERT_EQ(ObjectOfHandle(r->Handle()), r);
        }
        for (Referable* r : batch) delete r;
        ASSERT_EQ(ObjectOfHandle(stale), nullptr);
    }
    EXPECT_EQ(LiveHandleCount(), live);
}

TEST(HandleTable, ForgedHandlesLeadNowhere) {
    for (THandle h : {THandle(1), THandle(0xFFFFFFFF), THandle(0x00400001), THandle(0x003FFFFF)})
        EXPECT_EQ(ObjectOfHandle(h), nullptr) << h;
    ReleaseHandle(0x12345678);  // never issued: nothing happens
}
