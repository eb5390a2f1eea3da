// RIFF WAVE images and the sounds started from them through DirectSound: the image is read whole into one
// buffer and played once. Header fields are untrusted: a zero or oversized channel count, block alignment, rate or
// chunk size gives a wave with no data, which plays nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct TWaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

struct TWaveImage {
    TWaveFormat format;
    uint32_t dataOffset = 0;  // of the samples inside the image
    uint32_t dataSize = 0;    // 0: nothing to play
    // The value a silent sample holds: 128 for 8-bit samples, 0 otherwise.
    uint8_t SilenceByte() const { return format.bitsPerSample == 8 ? 128 : 0; }
    // The playing time of the data in milliseconds.
    uint32_t DurationMs() const;
};

// Reads the image's header; a non-RIFF image, one without "fmt " or "data", or a header with impossible values
// gives data size 0.
TWaveImage ParseWave(const void* image, size_t size);

// One sound playing through DirectSound.
class TSoundVoice {
public:
    virtual ~TSoundVoice() = default;
    virtual bool Playing() = 0;
    int32_t event = 0;
};

// The DirectSound object of the process: made on first use; false for good once it could not be made.
bool DirectSoundAvailable();
void ReleaseDirectSound();
// Starts a wave image; nil when DirectSound cannot play it.
std::unique_ptr<TSoundVoice> StartDirectSoundVoice(const void* image, size_t size);
