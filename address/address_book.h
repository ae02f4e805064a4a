#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "address/address_file.h"
#include "address/address_record.h"
#include "address/progress.h"
#include "core/context.h"

// What the address-book window does, without widgets: the window copies its boxes into
// numberText and fields before an action and shows them again after it.
//
// The boxes and CurrentRecordNo can come apart (a search that found nothing, sender labels,
// a batch operation, a list scan). The book remembers which record the boxes were loaded
// from, and asks before "保存" or "削除" acts on a record that the boxes do not show.
class AddressBook {
public:
    AddressBook(Context& context, AddressFile& file) : context_(context), file_(file) {}

    // The record-number box Text1 and the field boxes.
    std::string numberText;
    AddressFields fields;

    AddressFile& File() { return file_; }
    Context& GetContext() { return context_; }
    std::int32_t& CurrentRecordNo() { return context_.state.CurrentRecordNo; }

    // Opening the window: opens JYUSHO.DAT (saying so in the speech box when it cannot), starts
    // at record 0 with empty boxes and an empty label sheet.
    void Begin();
    // Closing the window: ends a label sheet in progress and closes the file.
    void End();

    void ClearFields();
    // The record's values into the field boxes; the record-number box is not touched.
    void ShowRecord(const AddressRecord& record);
    void AdvanceToNextLive();

    // "▽" and "△".
    void Next() { Step(+1); }
    void Previous() { Step(-1); }
    // Enter in the record-number box; true when the focus is to move on to "▽".
    bool Jump();
    // "検索"; progress gets the record number the scan has reached; shown is called before
    // each question and message, so the window can show the boxes first (a found record
    // is on screen while the user is asked whether to search on).
    void Search(const ProgressFunction& progress = {}, const std::function<void()>& shown = {});
    // "保存": true when the record was written.
    bool Save();
    void New();
    void Delete();
    // "出力": appends the shown address to JYUSHO.CSV.
    void OutputCsv();

    // Writes the boxes to record CurrentRecordNo (asking first when they show another
    // record); false when nothing was written. "保存" and the New Year card use it.
    bool WriteShownRecord(const std::string& title);

    // A stored record picked elsewhere (the address list) becomes current and is shown.
    bool ShowStoredRecord(std::int32_t number);
    // Values that belong to no stored record (sender labels, a printed label).
    void ShowUnstoredFields(const AddressFields& values);
    // After a batch operation: the boxes show the given record, or keep what they show when
    // it is 0 or cannot be read; CurrentRecordNo is set apart from it.
    void ShowAfterBatch(std::int32_t shown, std::int32_t current);
    // The boxes stay as they are but no longer show a stored record (the file was erased).
    void ForgetShownRecord() { shownRecordNo_ = kNoRecord; }
    // An empty, new record that saving appends (as after "新規").
    void StartNewRecord();

    bool BoxesShowCurrent() const { return shownRecordNo_ == context_.state.CurrentRecordNo; }

    // True when the field boxes differ from what was last put into them (a record shown,
    // the boxes emptied, a record saved): the user has typed something not yet written.
    bool FieldsChanged() const { return fields != loadedFields_; }
    // Before anything that replaces the boxes: with changed fields asks "変更を保存しますか？".
    // Yes saves them (true when written), No puts back what was loaded (true), Cancel keeps
    // them (false). True at once when nothing has changed.
    bool LeaveShownRecord();

private:
    static constexpr std::int64_t kNoRecord = INT64_MIN;
    // The scan of "▽" (+1) and "△" (-1): forward it empties the boxes at each deleted record
    // and stops on the last record; backward it keeps them and returns to the record it
    // started from when no live one comes before.
    void Step(int direction);
    bool BeyondEnd(std::int64_t n) const;
    // Record n, telling the user when a record the file holds cannot be read.
    std::optional<AddressRecord> ReadStored(std::int64_t n);
    void ShowStored(std::int64_t number, const AddressRecord& record);
    // Asks before writing characters that CP932 cannot hold; true to go on.
    bool AcceptUnencodable(const AddressFields& values, const std::string& title);
    Dialogs& GetDialogs() { return context_.platform.dialogs; }

    Context& context_;
    AddressFile& file_;
    std::int64_t shownRecordNo_ = kNoRecord;  // the record the boxes were loaded from
    AddressFields loadedFields_;              // what the field boxes were loaded with
};

// The number at the start of a typed text, or nothing when it does not start with one.
std::optional<std::int32_t> TypedRecordNumber(const std::string& text);
