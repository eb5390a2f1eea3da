// TReader: the buffer over the stream and the values of the format, each bounded by the bytes left.
#include "framework/components/FormReader.h"

#include <algorithm>
#include <cstring>

#include "foundation/runtime/Errors.h"
#include "foundation/List.h"
#include "foundation/streams/Stream.h"
#include "framework/components/ClassRegistry.h"
#include "framework/components/Component.h"
#include "framework/components/FormReaderInternal.h"

// Turns a stream into the tagged values the rest of the reader consumes, through one refillable
// buffer. Single bytes come through PeekByte and ReadByte, while blocks are copied or dropped in
// buffer-sized pieces, and FillBuffer refills once the buffered bytes are used up. Value methods
// first take the tag and then exactly the payload it calls for, so the position must stand on a
// tag when they start. The stored-data methods at the end run while ReadEntry has a property name
// pending, and share pending_ and emptyList_ with it.
TReader::TReader(TStream& stream, int bufferSize)
    : stream_(stream), bufSize_(std::max(bufferSize, 16)) {
    buffer_ = std::make_unique<uint8_t[]>(static_cast<size_t>(bufSize_));
    const int64_t here = stream_.CurrentPosition();
    const int64_t size = stream_.TotalSize();
    // A position that is negative or at the end counts as no data, so the first read aborts.
    streamLeft_ = here >= 0 && size > here ? size - here : 0;
}

TReader::~TReader() = default;

const char* TReader::BrokenInvariant() const {
    if (bufPos_ < 0 || bufPos_ > bufEnd_ || bufEnd_ > bufSize_) return "TReader: 0 <= bufPos_ <= bufEnd_ <= bufSize_";
    // A depth equal to the cap is valid, because TNesting tests before it increments.
    if (nesting_ < 0 || nesting_ > kMaxFormNesting) return "TReader: 0 <= nesting_ <= kMaxFormNesting";
    if (components_ < 0 || components_ > kMaxFormComponents) return "TReader: components_ <= kMaxFormComponents";
    return nullptr;
}

// ---------------------------------------------------------------- bytes

void TReader::FillBuffer() {
    const int32_t want = static_cast<int32_t>(std::min<int64_t>(bufSize_, streamLeft_));
    const int32_t got = want > 0 ? stream_.Read(buffer_.get(), want) : 0;
    if (got <= 0) Abort();  // the data ends early
    bufPos_ = 0;
    bufEnd_ = got;
    // Bytes move from streamLeft_ to the buffer, so the sum in Available() stays the same.
    streamLeft_ -= got;
}

uint8_t TReader::PeekByte() {
    if (bufPos_ == bufEnd_) FillBuffer();
    return buffer_[static_cast<size_t>(bufPos_)];
}

uint8_t TReader::ReadByte() {
    const uint8_t b = PeekByte();
    ++bufPos_;
    return b;
}

void TReader::ReadBuffer(void* destination, int64_t count) {
    // The whole count is checked before the first copy, so a length that is too large consumes
    // nothing.
    if (count < 0 || count > Available()) Abort();
    auto* out = static_cast<uint8_t*>(destination);
    while (count > 0) {
        if (bufPos_ == bufEnd_) FillBuffer();
        // With 6 bytes unread and 20 wanted, this takes 6, then goes on from the refilled buffer.
        const int n = static_cast<int>(std::min<int64_t>(count, bufEnd_ - bufPos_));
        std::memcpy(out, buffer_.get() + bufPos_, static_cast<size_t>(n));
        bufPos_ += n;
        out += n;
        count -= n;
    }
}

// Skips through the buffer rather than seeking the stream, so bufPos_ and streamLeft_ stay in
// step; Finish counts on them to move the stream back over unread bytes.
void TReader::Discard(int64_t count) {
    if (count < 0 || count > Available()) Abort();
    while (count > 0) {
        if (bufPos_ == bufEnd_) FillBuffer();
        const int n = static_cast<int>(std::min<int64_t>(count, bufEnd_ - bufPos_));
        bufPos_ += n;
        count -= n;
    }
}

// ---------------------------------------------------------------- values

TValueType TReader::ReadValueTag() {
    return static_cast<TValueType>(ReadByte());
}

TValueType TReader::NextValue() {
    return static_cast<TValueType>(PeekByte());
}

void TReader::ReadEndTag() {
    if (ReadValueTag() != vaNull) Abort();
}

bool TReader::CheckValue(TValueType tag) {
    if (NextValue() == tag) {
        ReadValueTag();
        return true;
    }
    SkipValue();
    return false;
}

int32_t TReader::ReadInteger() {
    uint8_t b[4] = {};
    switch (ReadValueTag()) {
        case vaInt8:
            ReadBuffer(b, 1);
            return static_cast<int8_t>(b[0]);
        case vaInt16:
            ReadBuffer(b, 2);
            // Low byte first, with the cast restoring the sign: FE FF gives 65534, which becomes
            // -2.
            return static_cast<int16_t>(b[0] | b[1] << 8);
        case vaInt32:
            ReadBuffer(b, 4);
            return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                        static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
        default:
            Abort();
    }
}

std::string TReader::ReadShortString() {
    const uint8_t length = ReadByte();
    std::string s(length, '\0');
    ReadBuffer(s.data(), length);
    return s;
}

std::string TReader::ReadIdent() {
    switch (ReadValueTag()) {
        case vaIdent: return ReadShortString();
        // These tags carry no text, so the names are supplied here, letting StoreValue look up
        // enumeration elements the same way for all four tags.
        case vaFalse: return "false";
        case vaTrue: return "true";
        case vaNil: return "nil";
        default: Abort();
    }
}

std::string TReader::ReadString() {
    switch (ReadValueTag()) {
        case vaString: return ReadShortString();
        case vaLString: {
            uint8_t b[4];
            ReadBuffer(b, 4);
            const uint32_t length = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                    static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
            // Checked before the string is allocated: a length can only be as large as the data left.
            if (length > Available()) Abort();
            std::string s(length, '\0');
            ReadBuffer(s.data(), length);
            return s;
        }
        default: Abort();
    }
}

uint32_t TReader::ReadSet(const TTypeInfo& setType) {
    if (ReadValueTag() != vaSet) Abort();
    const TTypeInfo* element = TypeDataOf(setType).compType;
    uint32_t bits = 0;
    for (;;) {
        const std::string name = ReadShortString();
        if (name.empty()) break;
        const int position = element ? EnumValueOf(*element, name) : -1;
        // Elements at positions 0 and 3 give 1 | 8 = 9. Unknown names (-1) and positions above 31,
        // which have no bit in the result, are dropped.
        if (position >= 0 && position <= 31) bits |= 1u << position;
    }
    return bits;
}

void TReader::SkipValue() {
    switch (ReadValueTag()) {
        case vaNull:
        case vaFalse:
        case vaTrue:
        case vaNil: break;
        case vaList: {
            // Each list level recurses, so the nesting cap also bounds the stack used by nested
            // lists.
            TNesting level(*this);
            while (!AtEndTag()) SkipValue();
            ReadEndTag();
            break;
        }
        case vaInt8: Discard(1); break;
        case vaInt16: Discard(2); break;
        case vaInt32: Discard(4); break;
        case vaExtended: Discard(10); break;
        case vaString:
        case vaIdent: Discard(ReadByte()); break;
        case vaBinary:
        case vaLString: {
            uint8_t b[4];
            ReadBuffer(b, 4);
            // Assembled unsigned before widening, so a length with its top bit set stays a large
            // positive count that Discard compares with the bytes left.
            Discard(static_cast<int64_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24));
            break;
        }
        case vaSet:
            for (uint8_t length; (length = ReadByte()) != 0;) Discard(length);
            break;
        default: Abort();  // no such tag in the format
    }
}

// ---------------------------------------------------------------- stored data

void TReader::DefineProperty(const char* name, std::function<void(TStoredDataReader&)> read) {
    // A class may declare many names; only the one ReadEntry left pending runs its read procedure.
    // If none matches, pending_ stays set and ReadEntry skips the value.
    if (!pending_ || !read || !SameIdentifier(name, pendingName_)) return;
    // Cleared first, so that a class declaring the name twice does not read the value twice.
    pending_ = false;
    pendingName_.clear();
    read(*this);
}

void TReader::ReadListBegin() {
    if (NextValue() == vaList) {
        ReadValueTag();
        emptyList_ = false;
        return;
    }
    // The whole value is consumed here, so EndOfList must answer from the flag: peeking would look
    // at whatever follows the value.
    SkipValue();
    emptyList_ = true;
}

bool TReader::EndOfList() {
    return emptyList_ || AtEndTag();
}

void TReader::ReadListEnd() {
    // A skipped value left no end tag to take; reading one here would eat into the next entry.
    if (emptyList_) {
        emptyList_ = false;
        return;
    }
    ReadEndTag();
}
