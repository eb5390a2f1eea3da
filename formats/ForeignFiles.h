// What a file that no reader takes is: its first bytes, a compound file's streams or a package's content types
// name it, and the open frame refuses it with that name instead of showing its bytes as text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class TUnpackedZip;
struct IStorage;

enum TForeignKind : uint8_t {
    fkText,  // nothing known: the plain-text reader takes it
    fkDamaged,
    fkEncryptedPackage,
    fkWord1,
    fkWord2,
    fkWordPerfect,
    fkPdf,
    fkExcel,
    fkPowerPoint,
    fkOdfSpreadsheet,
    fkOdfPresentation,
    fkEpub,
    fkOtherCompoundFile,
    fkZipArchive,
    fkPicture,
    fkArchive,
    fkProgram,
    fkOtherBinary,  // no signature, but control bytes no text holds
};

// From the first bytes alone: a known signature, else fkOtherBinary when control bytes other than tab, line and
// page breaks, escape and end-of-file make at least one byte in twenty (zero bytes, which padded and damaged
// text files hold, are not counted); fkText otherwise.
TForeignKind ForeignKindOfHead(const uint8_t* head, size_t size);
// A compound file that holds no Word document the reader takes: what its streams say it is.
TForeignKind ForeignKindOfStorage(IStorage* storage);
// A ZIP package that is neither DOCX nor ODT (folder: where it was unpacked); nil when it could not be unpacked.
TForeignKind ForeignKindOfPackage(TUnpackedZip* package, const std::string& folder);
// The open frame's message refusing the file; empty for fkText.
std::string ForeignFileMessage(TForeignKind kind, const std::string& fileName);
