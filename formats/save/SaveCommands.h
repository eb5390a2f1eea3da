// The document's save commands: Save, Save As, Save Copy As, Save As Template and the copy to a path they share,
// with the guards around them (open documents, formats that lose formatting, passwords, text encodings, backups).
// Every write goes through the save frame's safe file: a failed save leaves the old file as it was and the
// document modified.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TDoc;
class TCompoundFragment;
struct TDocRangeRec;

// Results of the save commands.
enum TSaveCommandResult : uint8_t { scSaved = 0, scNotSaved = 1, scCannotCreate = 2 };

// What the save commands ask of the document dispatcher and the options; each null entry has the stated fallback.
struct TSaveCommandServices {
    // Another open document with that path (the same file), nil when none (nil: none).
    TDoc* (*openDocumentAt)(const std::string& path) = nullptr;
    // The templates folder, created when missing; empty when it cannot be (empty: no templates folder).
    std::string (*templatesFolder)() = nullptr;
    // While a save dialog is open the dispatcher remembers the path and protected password; empty path: forget.
    void (*rememberSaving)(const std::string& path, const std::string& password) = nullptr;
    // The option to show the document-properties dialog before a first save (false).
    bool (*propertiesBeforeFirstSave)() = nullptr;
    // A name (without extension) proposed from the document's text for a new document, empty when none
    // (fallback: the document's first sentence when the load-and-save option asks for it).
    std::string (*proposeName)(TDoc& doc) = nullptr;
    // A new document holding a copy of the source's selection, which the caller frees (nil: the document
    // itself is written with its selection's first range).
    TDoc* (*selectionDocument)(TDoc& source) = nullptr;
};

uint8_t FileSave(TDoc& doc);
// With ask false: to the path in the document's format, without a dialog. folder (may be empty) replaces the
// proposal's folder.
uint8_t FileSaveAs(TDoc& doc, const std::string& path, bool ask, const std::string& folder = {});
uint8_t FileSaveCopyAs(TDoc& doc);
uint8_t FileSaveAsTemplate(TDoc& doc);
// A copy of the document at the path: its name, format and saved state stay; bit 0 writes a web page. The
// save frame's result (0 or 2).
uint8_t SaveToFile(TDoc& doc, const std::string& path, uint8_t bits);
// False when the user cancels the document-properties dialog.
bool PromptDocumentProperties(TDoc& doc, bool force);
// The text of the encoding dialog's preview: the ranges' text, or the main story's paragraphs each followed by a
// line break, cut to kEncodingPreviewLength characters.
constexpr size_t kEncodingPreviewLength = 131072;
std::wstring TextEncodingPreview(TDoc& doc, const TCompoundFragment* ranges);
// Asks for the encoding and line end of a plain-text save when the option says to ask; false on Cancel.
bool ChooseTextEncoding(TDoc& doc, const TCompoundFragment* ranges);
// "\r\n* Paragraph formatting." and the like for what the format would lose; empty when nothing.
std::string ListFormattingLoss(TDoc& doc, const TDocRangeRec* range, int32_t format);
// True when the save must not go on in that format (it cannot be saved, or the user chose another format).
// For the whole document (range nil) the question is asked once per document.
bool ConfirmFormattingLoss(TDoc& doc, const TDocRangeRec* range, int32_t format);

bool CanSaveFormat(int32_t format);
// "rtf", "doc", "docx", "odt", "cod", "wri", "txt"; empty outside.
std::string FormatExtension(int32_t format);
// The path with the format's extension in place of its own.
std::string ChangeExtension(const std::string& path, int32_t format);
// The default save format of the options.
int32_t DefaultSaveFormat();
