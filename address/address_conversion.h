#pragma once

#include <functional>
#include <optional>
#include <string>

#include "address/address_book.h"
#include "address/csv_encoding.h"
#include "address/csv_layout.h"
#include "address/progress.h"

// The actions of the conversion window on the open address file, with their questions and
// messages. target is the file named in the window's target box. The address book's boxes
// and CurrentRecordNo are set as each action ends; nothing goes through the boxes per record.
// A file that looks like UTF-8 is read as UTF-8 when the user agrees, after being told which
// of its characters the address file cannot hold.
// A file that is not in the address book's own fifteen-column format is shown to the user
// through askLayout, who says which column goes into which field (without it the guess is
// taken); the layout is kept for the next file of the same shape. What does not fit its
// field is listed before anything is written, and how many rows were read and added is told
// at the end.
using CsvPreviewFunction =
    std::function<std::optional<CsvLayout>(const CsvPreview& preview, const CsvLayout& guess)>;
void ImportCsvFile(AddressBook& book, const std::string& target, const ProgressFunction& progress = {},
                   const CsvPreviewFunction& askLayout = {});
// May set target back to "JYUSHO.CSV" when the file cannot be opened.
void ExportCsvFile(AddressBook& book, std::string& target, const ProgressFunction& progress = {},
                   CsvEncoding encoding = CsvEncoding::Cp932);
void EraseAddressFile(AddressBook& book);
// True when the file was deleted (the file list is to be refreshed).
bool EraseTargetFile(AddressBook& book, const std::string& target);
void CarryOverMarks(AddressBook& book, const ProgressFunction& progress = {});
// True when it ran; target then holds the record number it ended at, as the window shows it.
bool ExtractFromLogFile(AddressBook& book, std::string& target, const ProgressFunction& progress = {});
