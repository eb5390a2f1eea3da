// The writing records, and the list the model keeps until the document dispatcher keeps its own.
#include "document/statistics/WritingRecords.h"

#include <map>
#include <memory>

#include "foundation/strings/CompareLocale.h"

namespace {

// File names compare without regard to case, as the file system does.
struct TFileNameLess {
    bool operator()(const std::string& a, const std::string& b) const { return CompareTextLoc(a, b) < 0; }
};

std::map<std::string, std::unique_ptr<TWritingRecord>, TFileNameLess>& OwnRecords() {
    static std::map<std::string, std::unique_ptr<TWritingRecord>, TFileNameLess> records;
    return records;
}

}  // namespace

TWritingRecord* WritingRecordOf(const std::string& fileName, bool make) {
    if (Answers<TWritingRecordServices>().recordOf) return Answers<TWritingRecordServices>().recordOf(fileName, make);
    auto& records = OwnRecords();
    auto it = records.find(fileName);
    if (it != records.end()) return it->second.get();
    if (!make) return nullptr;
    return records.emplace(fileName, std::make_unique<TWritingRecord>()).first->second.get();
}
