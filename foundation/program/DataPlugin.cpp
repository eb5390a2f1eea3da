// Data plug-in containers. Element headers are read one by one from the file; every size is
// checked against the range that holds it before it is used, so a damaged file fails to open
// instead of sending a reader outside its element.
#include "foundation/program/DataPlugin.h"

#include <algorithm>
#include <cstring>

#include "foundation/interaction/AskUser.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/InterfaceText.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/streams/Stream.h"

namespace {

constexpr int64_t kHeaderSize = 2;  // kind and name length, after the size field

}  // namespace

// ---------------------------------------------------------------- elements

void TDPElement::SeekToData() {
    plugin_.Stream()->MoveTo(start_);
}

int64_t TDPElement::ReadData(void* buffer, int64_t capacity) {
    const int64_t n = std::min(GetDataSize(), capacity);
    if (n <= 0) return 0;
    SeekToData();
    int64_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < n) {
        const auto piece = static_cast<int32_t>(std::min<int64_t>(n - done, 1 << 30));
        const int32_t got = plugin_.Stream()->Read(p + done, piece);
        if (got <= 0) break;
        done += got;
    }
    return done;
}

void TDPElement::ReadString(std::string& out) {
    out.assign(static_cast<size_t>(GetDataSize()), '\0');
    if (out.empty()) return;
    if (ReadData(out.data(), GetDataSize()) != GetDataSize()) Abort();
}

// ---------------------------------------------------------------- lists

// Each element starts 4 + size bytes after the previous one. A size below the two header bytes
// (negative sizes included) would not step past its own header, so it is damage like an element
// that reaches past the range.
TDPElementList::TDPElementList(int64_t start, int64_t end, TDataPlugin& plugin) : plugin_(plugin) {
    if (!plugin.Stream()) Abort();  // not open
    try {
        TFileStream& s = *plugin.Stream();
        const int64_t fileSize = s.TotalSize();
        if (start < 0 || end > fileSize || start > end) Abort();
        for (int64_t p = start; p < end;) {
            if (end - p < 4 + kHeaderSize) Abort();
            s.MoveTo(p);
            uint8_t header[4 + kHeaderSize];
            s.ReadBuffer(header, sizeof header);
            TByteReader r(header, sizeof header);
            const int32_t size = static_cast<int32_t>(r.U32());
            const uint8_t kind = r.U8(), nameLength = r.U8();
            if (size < kHeaderSize + nameLength || size > end - p - 4) Abort();
            std::string name(nameLength, '\0');
            if (nameLength) s.ReadBuffer(name.data(), nameLength);
            const int64_t dataStart = p + 4 + kHeaderSize + nameLength, dataEnd = p + 4 + size;
            items_.Add(new TDPElement(plugin, std::move(name), kind, dataStart, dataEnd));
            p = dataEnd;
        }
    } catch (...) {
        items_.FreeObjects();
        throw;
    }
}

TDPElementList::~TDPElementList() {
    items_.FreeObjects();
}

TDPElement* TDPElementList::Find(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->Name() == name) return Item(i);
    return nullptr;
}

std::string TDPElementList::ReadString(const std::string& name, const std::string& def) {
    TDPElement* e = Find(name);
    if (!e) return def;
    std::string s;
    e->ReadString(s);
    return s;
}

// ---------------------------------------------------------------- the container

TDataPlugin::TDataPlugin() = default;

TDataPlugin::~TDataPlugin() {
    elements_.reset();  // before the stream it reads
}

bool TDataPlugin::Open(const std::string& fileName, uint32_t signature) {
    elements_.reset();
    stream_.reset();
    fileName_ = fileName;
    try {
        stream_ = std::make_unique<TFileStream>(fileName, 0x20);  // read, others may only read
    } catch (const EAbort&) {
        MsgBoxErrorFmt(txt::kCannotOpenFile, fileName);
        return false;
    }
    try {
        uint8_t head[4];
        stream_->ReadBuffer(head, sizeof head);
        const uint32_t found = TByteReader(head, sizeof head).U32At(0);
        if (found != signature) Abort();
        elements_ = std::make_unique<TDPElementList>(4, stream_->TotalSize(), *this);
    } catch (const EAbort&) {
        elements_.reset();
        stream_.reset();
        MsgBoxErrorFmt(txt::kNotValidDataPlugin, fileName);
        return false;
    }
    return true;
}

std::string ResolveDataPluginPath(const std::string& fileName) {
    if (FileExists(fileName)) return fileName;
    const std::string inDocuments = GetAppFolder(kAppFolderDocuments) + ExtractFileName(fileName);
    return FileExists(inDocuments) ? inDocuments : fileName;
}
