// Chapter text goes to the deflaters in pieces well below the size at which the heap maps each block apart, so no
// chapter, however long, needs one fresh block of its whole size. A few files deflate at once: a book of
// thousands of chapters must not hold a thread and a compression state for each.
#include "formats/ebook/EbookChapterFiles.h"

#include <new>

#include "foundation/zip/Zip.h"

namespace {
constexpr size_t kPieceBytes = 256 * 1024;
constexpr size_t kFilesDeflating = 4;
}  // namespace

TEbookChapterFiles::TEbookChapterFiles(std::string& buffer) : buffer_(buffer) {
    buffer_.clear();
}

TEbookChapterFiles::~TEbookChapterFiles() = default;

void TEbookChapterFiles::Begin(const std::string& name, int64_t discardAbove) {
    buffer_.clear();
    size_ = 0;
    discardAbove_ = discardAbove;
    firstLine_ = true;
    if (discarded_) return;
    if (files_.size() - settled_ >= kFilesDeflating) Settle();
    TFile& file = files_.emplace_back();
    file.name = name;
    file.worker = std::make_unique<TBackgroundDeflater>();
}

void TEbookChapterFiles::Line(std::string_view line) {
    const size_t separator = firstLine_ ? 0 : 2;
    firstLine_ = false;
    if (discarded_) {
        size_ += static_cast<int64_t>(separator + line.size());
        return;
    }
    if (separator) buffer_ += "\r\n";
    buffer_ += line;
    if (buffer_.size() >= kPieceBytes) HandOver();
}

void TEbookChapterFiles::HandOver() {
    size_ += static_cast<int64_t>(buffer_.size());
    if (!discarded_ && size_ > discardAbove_) Discard();
    if (!discarded_ && !buffer_.empty()) files_.back().worker->Append(std::string(buffer_));
    buffer_.clear();
}

int64_t TEbookChapterFiles::End() {
    HandOver();
    return size_;
}

void TEbookChapterFiles::Discard() {
    discarded_ = true;
    files_.clear();  // stops the workers
    settled_ = 0;
}

void TEbookChapterFiles::Settle() {
    TFile& f = files_[settled_++];
    if (f.worker->Finish()) {
        try {
            f.deflated = f.worker->Deflated();  // at its size: the worker's buffer is larger
            f.crc = f.worker->Crc();
            f.size = f.worker->Size();
        } catch (const std::bad_alloc&) {
            failed_ = true;
        }
    } else {
        failed_ = true;
    }
    f.worker.reset();
}

bool TEbookChapterFiles::Finish(std::vector<TZipReadyEntry>& entries) {
    if (discarded_) return false;
    while (settled_ < files_.size()) Settle();
    if (failed_) return false;
    for (const TFile& f : files_) entries.push_back({"Ops/" + f.name, f.deflated, true, f.crc, f.size});
    return true;
}
