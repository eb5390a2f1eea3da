// The chapter files of one package pass on their way into the archive. Each is written once, line by line, and
// deflated on a worker thread while the next ones are written; once the pass is sure to be followed by another,
// only the sizes are kept.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TBackgroundDeflater;
struct TZipReadyEntry;

class TEbookChapterFiles {
public:
    // buffer: the working text, kept by the caller from pass to pass so that its memory is reused.
    explicit TEbookChapterFiles(std::string& buffer);
    ~TEbookChapterFiles();
    TEbookChapterFiles(const TEbookChapterFiles&) = delete;
    TEbookChapterFiles& operator=(const TEbookChapterFiles&) = delete;

    // A file that grows past discardAbove bytes shows the pass cannot be the last one: its text is dropped.
    void Begin(const std::string& name, int64_t discardAbove);
    void Line(std::string_view line);  // lines are divided by CR LF
    int64_t End();                     // the file's size

    // The pass is followed by another: nothing written is kept.
    void Discard();
    bool Discarded() const { return discarded_; }

    // Waits for the deflating and adds the files as entries under "Ops/", which point into this object; false
    // when deflating failed or the text was discarded.
    bool Finish(std::vector<TZipReadyEntry>& entries);

private:
    void HandOver();
    void Settle();  // finishes the oldest file still deflating

    struct TFile {
        std::string name;
        std::unique_ptr<TBackgroundDeflater> worker;  // until settled
        std::string deflated;
        uint32_t crc = 0;
        int64_t size = 0;
    };
    std::string& buffer_;
    std::vector<TFile> files_;
    size_t settled_ = 0;  // the files before it are deflated and their workers gone
    int64_t size_ = 0;    // of the file being written, up to the buffer
    int64_t discardAbove_ = INT64_MAX;
    bool firstLine_ = true;
    bool discarded_ = false;
    bool failed_ = false;
};
