// Data plug-ins: read-only container files of named elements after a 32-bit signature that names
// their kind. An element holds raw bytes or, read as such, a further list of elements.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/List.h"

class TFileStream;
class TDataPlugin;

class TDPElement : public TObject {
public:
    TDPElement(TDataPlugin& plugin, std::string name, uint8_t kind, int64_t start, int64_t end)
        : name_(std::move(name)), kind_(kind), start_(start), end_(end), plugin_(plugin) {}

    const std::string& Name() const { return name_; }
    uint8_t Kind() const { return kind_; }
    int64_t DataStart() const { return start_; }
    int64_t DataEnd() const { return end_; }
    int64_t GetDataSize() const { return end_ - start_; }
    // Moves the plug-in's stream to the data; the caller reads from there (through a decompression
    // stream limited to the data size, for example).
    void SeekToData();
    // Reads the data, at most capacity bytes of it; returns the bytes read.
    int64_t ReadData(void* buffer, int64_t capacity);
    // The data as bytes, exactly the data size.
    void ReadString(std::string& out);

private:
    std::string name_;
    uint8_t kind_;  // kept for the reader; the container does not interpret it
    int64_t start_;
    int64_t end_;  // invariant: start_ <= end_, both inside the file
    TDataPlugin& plugin_;
};

class TDPElementList : public TObject {
public:
    // Reads the element headers of the byte range [start, end) of the plug-in's file. Damaged
    // headers (a size too small for the header, an element reaching past the range, a name longer
    // than its element) raise EAbort.
    TDPElementList(int64_t start, int64_t end, TDataPlugin& plugin);
    ~TDPElementList() override;

    int Count() const { return items_.Count(); }
    TDPElement* Item(int i) const { return static_cast<TDPElement*>(items_[i]); }
    // The first element with exactly that name, or null.
    TDPElement* Find(const std::string& name) const;
    // That element's data, or def when there is no such element.
    std::string ReadString(const std::string& name, const std::string& def);

private:
    TList items_;  // of TDPElement, owned
    TDataPlugin& plugin_;
};

class TDataPlugin : public TObject {
public:
    TDataPlugin();
    ~TDataPlugin() override;

    // True when the file opens, begins with the signature and its element list reads; otherwise an
    // error box says why ("Cannot open file", "not a valid data plugin") and the object stays empty.
    bool Open(const std::string& fileName, uint32_t signature);

    const std::string& FileName() const { return fileName_; }
    TFileStream* Stream() const { return stream_.get(); }
    // Null until Open succeeds.
    TDPElementList* Elements() const { return elements_.get(); }

private:
    std::string fileName_;
    std::unique_ptr<TFileStream> stream_;
    std::unique_ptr<TDPElementList> elements_;
};

// The name itself when that file exists or when the program's documents folder has no file of the
// same name; otherwise the path in that folder.
std::string ResolveDataPluginPath(const std::string& fileName);
