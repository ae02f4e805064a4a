#include "address/address_book.h"

#include <limits>

#include "address/address_search.h"
#include "address/csv_line.h"
#include "core/cp932.h"
#include "core/file_names.h"
#include "core/line_file.h"
#include "core/text.h"
#include "core/unstorable_text.h"
#include "printing/label_sheet.h"

namespace {

const char kSaveTitle[] = "保存";

std::string NumberText(std::int64_t n)
{
    return std::to_string(n);
}

}  // namespace

std::optional<std::int32_t> TypedRecordNumber(const std::string& text)
{
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return std::nullopt;
    if (text[i] == '+' || text[i] == '-') ++i;
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    const long long value = ReadNumber(text);
    constexpr long long kMin = std::numeric_limits<std::int32_t>::min();
    constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < kMin ? kMin : value > kMax ? kMax : value);
}

void AddressBook::Begin()
{
    if (const FileResult opened = file_.Open(kAddressFileName); !opened)
        context_.stage.SetSpeech("住所ﾌｧｲﾙが開けません。" + opened.error);
    context_.state.CurrentRecordNo = 0;
    context_.state.labels.LabelsWaiting = 0;
    context_.state.labels.RowsPrinted = 0;
    ResetLabelBuffers(context_);
    ClearFields();
}

void AddressBook::End()
{
    ResetLabelBuffers(context_);
    if (context_.state.labels.RowsPrinted != 0) context_.platform.printer.EndJob();
    file_.Close();
}

void AddressBook::ClearFields()
{
    numberText.clear();
    fields = AddressFields{};
    loadedFields_ = fields;
    shownRecordNo_ = kNoRecord;
}

void AddressBook::ShowRecord(const AddressRecord& record)
{
    fields = DecodeRecord(record);
    loadedFields_ = fields;
}

bool AddressBook::LeaveShownRecord()
{
    if (!FieldsChanged()) return true;
    switch (GetDialogs().MessageBox("変更を保存しますか？", DialogButtons::YesNoCancel, "住所録",
                                    DialogIcon::Question)) {
        case DialogAnswer::Yes:
            return WriteShownRecord(kSaveTitle);
        case DialogAnswer::No:
            fields = loadedFields_;
            return true;
        default:
            return false;
    }
}

void AddressBook::ShowStored(std::int64_t number, const AddressRecord& record)
{
    ShowRecord(record);
    shownRecordNo_ = number;
}

std::optional<AddressRecord> AddressBook::ReadStored(std::int64_t n)
{
    std::optional<AddressRecord> record = file_.ReadRecord(n);
    // A whole record the file holds that cannot be read is a read error, not an end.
    if (!record && n >= 1 && n * kRecordSize <= file_.Length())
        GetDialogs().Tell("住所ﾌｧｲﾙの" + NumberText(n) + "番が読めません。", "住所録",
                          DialogIcon::Exclamation);
    return record;
}

bool AddressBook::BeyondEnd(std::int64_t n) const
{
    return (n - 1) * kRecordSize >= file_.Length();
}

void AddressBook::AdvanceToNextLive()
{
    std::int32_t& current = CurrentRecordNo();
    const std::int32_t remembered = current;
    for (;;) {
        if (current == std::numeric_limits<std::int32_t>::max() || !file_.Exists(current + 1)) {
            current = remembered;
            break;
        }
        ++current;
        const std::optional<AddressRecord> record = ReadStored(current);
        if (!record) break;
        if (!IsLive(*record)) continue;
        ClearFields();
        ShowStored(current, *record);
        break;
    }
    numberText = NumberText(current);
}

void AddressBook::Step(int direction)
{
    const bool forward = direction > 0;
    std::int32_t& current = CurrentRecordNo();
    const std::int32_t start = current;
    for (;;) {
        const bool atEdge =
            forward ? current == std::numeric_limits<std::int32_t>::max() || BeyondEnd(current + 1)
                    : current <= 1;
        if (atEdge) {
            if (!forward) {
                current = start;
                numberText = NumberText(current);
            }
            return;
        }
        current += direction;
        numberText = NumberText(current);
        const std::optional<AddressRecord> record = ReadStored(current);
        if (!record) return;
        if (IsLive(*record)) {
            ShowStored(current, *record);
            return;
        }
        if (forward) ClearFields();
    }
}

bool AddressBook::Jump()
{
    if (numberText.empty()) return false;
    std::int32_t& current = CurrentRecordNo();
    if (const std::optional<std::int32_t> typed = TypedRecordNumber(numberText)) current = *typed;
    if (current >= 1 && BeyondEnd(current)) {
        if (file_.RecordCount() == 0) {
            ClearFields();
            return false;
        }
        current = file_.RecordCount();
        numberText = NumberText(current);
    }
    const std::optional<AddressRecord> record = ReadStored(current);
    if (!record) return false;
    if (IsLive(*record)) ShowStored(current, *record);
    return true;
}

void AddressBook::Search(const ProgressFunction& progress, const std::function<void()>& shown)
{
    std::int32_t& current = CurrentRecordNo();
    current = 0;
    const std::string text = GetDialogs().InputBox("検索文字列", "住所録検索", "");
    if (text.empty()) return;
    // A character that CP932 cannot hold can be in no record: an empty needle matches none.
    const std::string needle = CanEncodeCp932(text) ? EncodeCp932(text) : std::string();
    // The boxes are brought on screen before each question and message.
    const auto tell = [&](const std::string& message) {
        if (shown) shown();
        GetDialogs().Tell(message, "住所録検索");
    };
    for (;;) {
        const SearchResult result = FindText(file_, needle, current + 1, progress);
        if (result.status == SearchResult::Found) {
            current = result.recordNo;
            numberText = NumberText(current);
            if (const std::optional<AddressRecord> record = ReadStored(current)) ShowStored(current, *record);
            if (shown) shown();
            if (GetDialogs().MessageBox("次を検索をしますか？", DialogButtons::YesNo, "見つけました",
                                        DialogIcon::Question) != DialogAnswer::Yes)
                return;
            continue;
        }
        if (result.status == SearchResult::ReadError) {
            current = result.recordNo + 1;
            numberText = NumberText(current);
            tell("検索エラー");
            return;
        }
        current = file_.RecordCount();
        numberText = NumberText(current);
        if (result.status == SearchResult::NotFound) tell("見つかりません");
        return;
    }
}

bool AddressBook::AcceptUnencodable(const AddressFields& values, const std::string& title)
{
    return ConfirmUnstorableText(GetDialogs(),
                                 std::vector<std::string>(values.values.begin(), values.values.end()), title);
}

bool AddressBook::WriteShownRecord(const std::string& title)
{
    const std::int32_t current = CurrentRecordNo();
    if (current < 1 || current > static_cast<std::int64_t>(file_.RecordCount()) + 1) {
        GetDialogs().Tell("この番号には保存できません。「新規」で番号を取ってから保存してください。", title);
        return false;
    }
    if (!BoxesShowCurrent() &&
        !GetDialogs().Confirm("表示中の内容は" + NumberText(current) + "番のﾃﾞｰﾀではありません。" +
                                  NumberText(current) + "番に書き込みますか？",
                              title))
        return false;
    if (!AcceptUnencodable(fields, title)) return false;
    if (!file_.WriteRecord(current, EncodeRecord(fields))) {
        GetDialogs().Tell("住所ﾌｧｲﾙに書き込めません。", title);
        return false;
    }
    shownRecordNo_ = current;
    loadedFields_ = fields;
    return true;
}

bool AddressBook::Save()
{
    if (!WriteShownRecord(kSaveTitle)) return false;
    ClearFields();
    return true;
}

void AddressBook::StartNewRecord()
{
    ClearFields();
    CurrentRecordNo() = file_.RecordCount() + 1;
    shownRecordNo_ = CurrentRecordNo();
}

void AddressBook::New()
{
    StartNewRecord();
    numberText = NumberText(CurrentRecordNo());
}

void AddressBook::Delete()
{
    const std::int32_t current = CurrentRecordNo();
    const bool stored = current >= 1 && current <= file_.RecordCount();
    if (stored && !BoxesShowCurrent() &&
        !GetDialogs().Confirm("表示中の内容は" + NumberText(current) + "番のﾃﾞｰﾀではありません。" +
                                  NumberText(current) + "番を削除しますか？",
                              "削除"))
        return;
    if (!GetDialogs().Confirm("削除しますか？", "削除")) return;
    ClearFields();
    if (stored && !file_.MarkDeleted(current)) {
        GetDialogs().Tell("住所ﾌｧｲﾙに書き込めません。", "削除");
        return;
    }
    Next();
}

void AddressBook::OutputCsv()
{
    if (!AcceptUnencodable(fields, "出力")) return;
    const std::string line = EncodeCp932(BuildCsvLine(fields, context_.state.CsvMode)) + "\r\n";
    if (!AppendBytes(kAddressCsvFileName, line)) {
        GetDialogs().Tell(std::string(kAddressCsvFileName) + "に書き込めません。", "出力");
        return;
    }
    if (context_.state.print.AfterPrintOption == "1" && LeaveShownRecord()) AdvanceToNextLive();
}

bool AddressBook::ShowStoredRecord(std::int32_t number)
{
    CurrentRecordNo() = number;
    const std::optional<AddressRecord> record = ReadStored(number);
    if (!record) return false;
    ClearFields();
    numberText = NumberText(number);
    ShowStored(number, *record);
    return true;
}

void AddressBook::ShowUnstoredFields(const AddressFields& values)
{
    ClearFields();
    fields = values;
    loadedFields_ = values;
}

void AddressBook::ShowAfterBatch(std::int32_t shown, std::int32_t current)
{
    if (shown > 0)
        if (const std::optional<AddressRecord> record = ReadStored(shown)) ShowStored(shown, *record);
    CurrentRecordNo() = current;
}
