#pragma once

#include "address/address_book.h"
#include "address/address_list.h"
#include "address/progress.h"
#include "printing/address_to_print.h"

// The address book's printing actions on the address its boxes show (saved or not).

// The values of an address that labels and sheets print.
AddressToPrint AddressOf(const AddressFields& fields);

// "印刷": the copies setting (below 1 taken as 1 and kept) of single sheets, then the
// after-printing advance.
void PrintShownSheets(AddressBook& book);
// "賀状": the sheets, card mark 1 set to "1" and the stored record rewritten from the boxes
// (a new, unsaved record is not written), then the after-printing advance.
void PrintNewYearCard(AddressBook& book);
// "印刷ﾌﾟﾚﾋﾞｭｰ": the shown address on one sheet of the current format, in the print preview.
// Nothing is printed, marked or advanced.
void PreviewShownSheet(AddressBook& book);
// "ﾗﾍﾞﾙ": the shown address onto the label sheet, then the after-printing advance.
void AddShownLabel(AddressBook& book);
// "差出人ラベル": asks how many, then that many labels of the sender without honorific, and
// ends the sheet. The boxes show the sender afterwards; CurrentRecordNo stays.
void PrintSenderLabels(AddressBook& book);

// The most sender labels one request prints.
inline constexpr int kMostSenderLabels = 32767;

// The list's "ﾗﾍﾞﾙ印刷 ": asks, then a label for every record that meets the conditions,
// over the whole file. The boxes show the last printed address with an empty record-number
// box; CurrentRecordNo ends past the last record examined. False when the user cancelled.
bool PrintMatchingLabels(AddressBook& book, const SelectionConditions& conditions,
                         const ScanProgress& progress = {});

// The list's page from CurrentRecordNo + 1 on, as the list scan does it: a label row still
// waiting is printed at the end of the scan.
ListPage FillBookListPage(AddressBook& book, const SelectionConditions& conditions,
                          const ScanProgress& progress = {});
