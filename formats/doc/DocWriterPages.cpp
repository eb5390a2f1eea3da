// Packing runs onto property pages.
#include "formats/doc/DocWriterPages.h"

#include <cstring>

#include "foundation/streams/ByteReader.h"

namespace {

void Put32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

}  // namespace

TFkpBuilder::TFkpBuilder(bool paragraphs) : par_(paragraphs) {
    Reset();
}

void TFkpBuilder::Reset() {
    std::memset(page_, 0, sizeof page_);
    crun_ = 0;
    freeEnd_ = par_ ? 510 : 511;
    freeBytes_ = freeEnd_;
}

void TFkpBuilder::ClosePage() {
    TByteReader page(page_, sizeof page_);
    if (bounds_.empty()) bounds_.push_back(page.U32At(0));
    bounds_.push_back(page.U32At(4 * static_cast<size_t>(crun_)));
    pages_.insert(pages_.end(), page_, page_ + 512);
    Reset();
}

void TFkpBuilder::Finish() {
    if (crun_ > 0) ClosePage();
}

void TFkpBuilder::AddRun(uint32_t first, uint32_t end, const uint8_t* props, int32_t length) {
    const int entry = par_ ? 13 : 1;      // offset byte (and the PHE of a paragraph)
    const int perRun = 4 + entry;         // one more FC and one entry
    const int countBytes = par_ ? 2 : 1;  // the block's count byte(s)
    // An identical block already on the page is shared.
    int offset = -1;
    if (crun_ > 0 && freeBytes_ >= perRun) {
        for (int r = crun_ - 1; r >= 0 && offset < 0; --r) {
            const int at = page_[4 * (crun_ + 1) + r * entry] * 2;
            if (length == 0) {
                if (at == 0 && !par_) offset = 0;
                continue;
            }
            if (at == 0) continue;
            const uint8_t* block = page_ + at;
            if (par_) {
                if (block[0] == 0 && block[1] == (length + 1) / 2 && std::memcmp(block + 2, props, length) == 0)
                    offset = at;
            } else if (block[0] == length && std::memcmp(block + 1, props, length) == 0) {
                offset = at;
            }
        }
    }
    if (offset < 0) {
        int blockSize = length == 0 && !par_ ? 0 : countBytes + length + (par_ && (length & 1) ? 1 : 0);
        // The block goes at the highest even offset below the free-space end.
        int at = blockSize ? ((freeEnd_ - blockSize) & ~1) : 0;
        const int cost = blockSize ? freeEnd_ - at : 0;
        const int needed = (crun_ == 0 ? 4 + perRun : perRun) + cost;
        if (crun_ > 0 && freeBytes_ < needed) {
            ClosePage();
            at = blockSize ? ((freeEnd_ - blockSize) & ~1) : 0;
        }
        if (blockSize) {
            const int spent = freeEnd_ - at;
            uint8_t* block = page_ + at;
            if (par_) {
                block[0] = 0;
                block[1] = static_cast<uint8_t>((length + 1) / 2);
                std::memcpy(block + 2, props, length);
            } else {
                block[0] = static_cast<uint8_t>(length);
                std::memcpy(block + 1, props, length);
            }
            freeEnd_ = at;
            freeBytes_ -= spent;
        }
        offset = at;
    }
    if (crun_ == 0) {
        Put32(page_, first);
        Put32(page_ + 4, end);
        page_[8] = static_cast<uint8_t>(offset / 2);
        freeBytes_ -= 4 + perRun;
    } else {
        // The entries move up by one FC.
        uint8_t* entries = page_ + 4 * (crun_ + 1);
        std::memmove(entries + 4, entries, static_cast<size_t>(crun_ * entry));
        Put32(page_ + 4 * (crun_ + 1), end);
        std::memset(entries + 4 + crun_ * entry, 0, static_cast<size_t>(entry));
        entries[4 + crun_ * entry] = static_cast<uint8_t>(offset / 2);
        freeBytes_ -= perRun;
    }
    ++crun_;
    page_[511] = static_cast<uint8_t>(crun_);
}

std::vector<uint8_t> BuildBinTable(const TFkpBuilder& pages, uint32_t firstPage) {
    std::vector<uint8_t> out;
    auto put = [&](uint32_t v) {
        uint8_t b[4];
        Put32(b, v);
        out.insert(out.end(), b, b + 4);
    };
    for (uint32_t fc : pages.Boundaries()) put(fc);
    for (int i = 0; i < pages.PageCount(); ++i) put(firstPage + static_cast<uint32_t>(i));
    return out;
}
