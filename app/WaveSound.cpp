#include "app/WaveSound.h"

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstring>

namespace {

// Sane limits of a playable format.
constexpr uint16_t kMaxChannels = 8;
constexpr uint32_t kMaxRate = 384000;
constexpr uint16_t kMaxBlockAlign = 64;

uint32_t Dword(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Word(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

using TDirectSoundCreate = HRESULT(WINAPI*)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);

struct TDirectSound {
    bool tried = false;
    bool failed = false;
    HMODULE library = nullptr;
    IDirectSound* object = nullptr;
};
TDirectSound gSound;

class TDirectSoundVoice final : public TSoundVoice {
public:
    explicit TDirectSoundVoice(IDirectSoundBuffer* buffer) : buffer_(buffer) {}
    ~TDirectSoundVoice() override {
        if (buffer_) {
            buffer_->Stop();
            buffer_->Release();
        }
    }
    bool Playing() override {
        DWORD status = 0;
        return buffer_ && SUCCEEDED(buffer_->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
    }

private:
    IDirectSoundBuffer* buffer_;
};

}  // namespace

uint32_t TWaveImage::DurationMs() const {
    if (format.avgBytesPerSec == 0) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(dataSize) * 1000 / format.avgBytesPerSec);
}

TWaveImage ParseWave(const void* image, size_t size) {
    TWaveImage wave;
    const auto* p = static_cast<const uint8_t*>(image);
    if (!p || size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return wave;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint32_t chunkSize = Dword(p + at + 4);
        const size_t body = at + 8;
        if (chunkSize > size - body) {
            // A data chunk longer than the file keeps what is there; any other chunk that overruns is damage.
            if (std::memcmp(p + at, "data", 4) != 0) return TWaveImage{};
        }
        if (std::memcmp(p + at, "fmt ", 4) == 0) {
            if (chunkSize < 16 || chunkSize > size - body) return TWaveImage{};
            wave.format.formatTag = Word(p + body);
            wave.format.channels = Word(p + body + 2);
            wave.format.samplesPerSec = Dword(p + body + 4);
            wave.format.avgBytesPerSec = Dword(p + body + 8);
            wave.format.blockAlign = Word(p + body + 12);
            wave.format.bitsPerSample = Word(p + body + 14);
            haveFormat = true;
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            if (!haveFormat) return TWaveImage{};
            const TWaveFormat& f = wave.format;
            if (f.channels == 0 || f.channels > kMaxChannels || f.blockAlign == 0 || f.blockAlign > kMaxBlockAlign ||
                f.samplesPerSec == 0 || f.samplesPerSec > kMaxRate || f.avgBytesPerSec == 0 ||
                f.avgBytesPerSec > kMaxRate * kMaxBlockAlign)
                return TWaveImage{};
            const size_t available = size - body;
            size_t data = chunkSize < available ? chunkSize : available;
            data -= data % f.blockAlign;  // whole sample frames only
            wave.dataOffset = static_cast<uint32_t>(body);
            wave.dataSize = static_cast<uint32_t>(data);
            return wave;
        }
        const size_t next = body + chunkSize + (chunkSize & 1);
        if (next <= at) break;
        at = next;
    }
    return TWaveImage{};
}

bool DirectSoundAvailable() {
    if (gSound.object) return true;
    if (gSound.failed) return false;
    gSound.tried = true;
    gSound.library = LoadLibraryA("DSOUND.DLL");
    auto create = gSound.library ? reinterpret_cast<TDirectSoundCreate>(
                                       reinterpret_cast<void*>(GetProcAddress(gSound.library, "DirectSoundCreate")))
                                 : nullptr;
    if (!create || FAILED(create(nullptr, &gSound.object, nullptr)) || !gSound.object) {
        gSound.object = nullptr;
        gSound.failed = true;
        return false;
    }
    // A window of the thread for the cooperative level: the desktop's is enough for normal priority.
    gSound.object->SetCooperativeLevel(GetDesktopWindow(), DSSCL_NORMAL);
    return true;
}

void ReleaseDirectSound() {
    if (gSound.object) gSound.object->Release();
    gSound.object = nullptr;
}

std::unique_ptr<TSoundVoice> StartDirectSoundVoice(const void* image, size_t size) {
    if (!DirectSoundAvailable()) return nullptr;
    const TWaveImage wave = ParseWave(image, size);
    if (wave.dataSize == 0 || wave.format.formatTag != WAVE_FORMAT_PCM) return nullptr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = wave.format.channels;
    format.nSamplesPerSec = wave.format.samplesPerSec;
    format.nAvgBytesPerSec = wave.format.avgBytesPerSec;
    format.nBlockAlign = wave.format.blockAlign;
    format.wBitsPerSample = wave.format.bitsPerSample;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = wave.dataSize;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(gSound.object->CreateSoundBuffer(&desc, &buffer, nullptr)) || !buffer) return nullptr;
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstSize = 0, secondSize = 0;
    if (FAILED(buffer->Lock(0, wave.dataSize, &first, &firstSize, &second, &secondSize, 0))) {
        buffer->Release();
        return nullptr;
    }
    const auto* samples = static_cast<const uint8_t*>(image) + wave.dataOffset;
    std::memcpy(first, samples, firstSize);
    if (second) std::memcpy(second, samples + firstSize, secondSize);
    buffer->Unlock(first, firstSize, second, secondSize);
    if (FAILED(buffer->Play(0, 0, 0))) {
        buffer->Release();
        return nullptr;
    }
    return std::make_unique<TDirectSoundVoice>(buffer);
}
