#include "address/address_conversion.h"

#include <optional>

#include "address/card_mark_carry_over.h"
#include "address/csv_export.h"
#include "address/csv_import.h"
#include "address/log_extraction.h"
#include "core/file_names.h"
#include "core/line_file.h"

namespace {

const char kEraseTitle[] = "住所ﾃﾞｰﾀ全消去";
const char kExportTitle[] = "ＣＳＶ出力";

Dialogs& DialogsOf(AddressBook& book)
{
    return book.GetContext().platform.dialogs;
}

// Reading or appending to the address file itself as a CSV or log file would corrupt it.
bool RefuseAddressFile(AddressBook& book, const std::string& target)
{
    if (!book.File().IsSameFile(target)) return false;
    DialogsOf(book).Tell("住所ﾌｧｲﾙは対象ﾌｧｲﾙにできません。", target);
    return true;
}

// Tells how far an append of new records got when it could not finish.
void TellAppendEnd(AddressBook& book, const BatchResult& result, const std::string& title)
{
    const std::string done = std::to_string(result.records) + "件追加しました(" +
                             std::to_string(result.lastLineStored) + "行目まで)。";
    if (result.writeFailed)
        DialogsOf(book).Tell("住所ﾌｧｲﾙに書き込めません。" + done, title);
    else if (result.readFailed)
        DialogsOf(book).Tell("ﾌｧｲﾙが読めません。" + done, title);
    else if (result.stopped)
        DialogsOf(book).Tell("中止しました。" + done, title);
}

// The line numbers as the user reads them: "3, 7, 12 ほか5行".
std::string LineList(const InvalidLines& lines)
{
    std::string list;
    for (size_t i = 0; i < lines.first.size(); ++i) list += (i ? ", " : "") + std::to_string(lines.first[i]);
    if (lines.count > static_cast<std::int64_t>(lines.first.size()))
        list += " ほか" + std::to_string(lines.count - static_cast<std::int64_t>(lines.first.size())) + "行";
    return list;
}

// How to read the file: CP932 unless it looks like UTF-8 and the user says so; nothing
// when the user stops at a list of characters that cannot be stored or of lines that are
// not text in the chosen encoding.
std::optional<CsvEncoding> AskImportEncoding(AddressBook& book, const std::string& target,
                                             const CsvEncodingCheck& check)
{
    Dialogs& dialogs = DialogsOf(book);
    CsvEncoding encoding = CsvEncoding::Cp932;
    if (check.looksUtf8 &&
        dialogs.MessageBox("このファイルはUTF-8で書かれているようです。UTF-8として読み込みますか？",
                           DialogButtons::YesNo, target, DialogIcon::Question) == DialogAnswer::Yes)
        encoding = CsvEncoding::Utf8;
    const InvalidLines& invalid = encoding == CsvEncoding::Utf8 ? check.notUtf8 : check.notCp932;
    if (invalid.count > 0 &&
        !dialogs.Confirm(std::string("次の行は") + (encoding == CsvEncoding::Utf8 ? "UTF-8" : "Shift-JIS") +
                             "として読めない文字を含むため、その文字は「?」になります。読み込みますか？\n" +
                             LineList(invalid) + "行目",
                         target, DialogIcon::Exclamation))
        return std::nullopt;
    if (encoding == CsvEncoding::Cp932 || check.unencodable.empty()) return encoding;
    constexpr size_t kShown = 40;
    std::string list;
    for (size_t i = 0; i < check.unencodable.size() && i < kShown; ++i) list += check.unencodable[i] + " ";
    if (check.unencodable.size() > kShown)
        list += "ほか" + std::to_string(check.unencodable.size() - kShown) + "種類";
    if (!dialogs.Confirm("次の文字は住所録に保存できないため「?」になります。読み込みますか？\n" + list,
                         target, DialogIcon::Exclamation))
        return std::nullopt;
    return encoding;
}

// The columns of a file that is not in the address book's own format, as the user sets
// them in the preview; nullopt when the user cancels. The own format needs no layout.
std::optional<std::optional<CsvLayout>> AskLayout(const std::string& target, CsvEncoding encoding,
                                                  const CsvPreviewFunction& askLayout)
{
    const CsvPreview preview = PreviewCsv(target, encoding);
    if (IsOwnCsvFormat(preview)) return std::optional<CsvLayout>();
    CsvLayout layout = LoadCsvLayout(preview).value_or(GuessCsvLayout(preview));
    if (askLayout) {
        const std::optional<CsvLayout> chosen = askLayout(preview, layout);
        if (!chosen) return std::nullopt;
        layout = *chosen;
    }
    // Failing to remember the layout costs the user only the choice next time.
    (void)SaveCsvLayout(preview, layout);
    return std::optional<CsvLayout>(layout);
}

}  // namespace

void ImportCsvFile(AddressBook& book, const std::string& target, const ProgressFunction& progress,
                   const CsvPreviewFunction& askLayout)
{
    Dialogs& dialogs = DialogsOf(book);
    if (!dialogs.Confirm("CSV読み込みますか", target)) return;
    if (RefuseAddressFile(book, target)) return;
    const CsvEncodingCheck check = CheckCsvEncoding(target);
    if (!check.opened) {
        dialogs.Tell("ファイルを開けません。", target);
        return;
    }
    if (check.readFailed) {
        dialogs.Tell("ﾌｧｲﾙが読めません。", target);
        return;
    }
    const std::optional<CsvEncoding> encoding = AskImportEncoding(book, target, check);
    if (!encoding) return;
    const auto layout = AskLayout(target, *encoding, askLayout);
    if (!layout) return;
    const CsvLayout* columns = *layout ? &**layout : nullptr;
    const CsvFitCheck fit = CheckCsvFit(target, *encoding, columns, check);
    // A file without a single value (empty, or only a byte order mark) adds nothing.
    if (fit.withValues == 0 && !fit.readFailed) return;
    if (fit.overlong > 0) {
        std::string list;
        for (const std::string& line : fit.shown) list += line + "\n";
        if (fit.overlong > static_cast<std::int64_t>(fit.shown.size()))
            list +=
                "ほか" + std::to_string(fit.overlong - static_cast<std::int64_t>(fit.shown.size())) + "件\n";
        if (!dialogs.Confirm(
                "次の内容は欄に入りきらないため、入る所までになります。読み込みますか？\n" + list, target,
                DialogIcon::Exclamation))
            return;
    }
    const BatchResult result = ImportCsv(book.File(), target, progress, *encoding, columns);
    if (!result.opened) {
        dialogs.Tell("ファイルを開けません。", target);
        return;
    }
    if (result.records > 0) {
        const std::int32_t last = book.File().RecordCount();
        book.ClearFields();
        book.numberText = std::to_string(last);
        book.ShowAfterBatch(last, last);
    }
    TellAppendEnd(book, result, target);
    // After a preview or a list, how many rows went in.
    const bool ended = !result.writeFailed && !result.readFailed && !result.stopped;
    if (ended && (columns || fit.overlong > 0))
        dialogs.Tell(std::to_string(result.linesRead) + "行を読み、" + std::to_string(result.records) +
                         "件追加しました。",
                     target, DialogIcon::Information);
}

void ExportCsvFile(AddressBook& book, std::string& target, const ProgressFunction& progress,
                   CsvEncoding encoding)
{
    if (!DialogsOf(book).Confirm("CSVﾃﾞｰﾀ出力しますか？", target)) return;
    if (RefuseAddressFile(book, target)) return;
    const BatchResult result =
        ExportCsv(book.File(), target, book.GetContext().state.CsvMode, progress, encoding);
    if (!result.opened) {
        DialogsOf(book).Tell("ファイル名を入れなおしてください", kExportTitle);
        target = kAddressCsvFileName;
        return;
    }
    if (result.lastExamined > 0) book.numberText = std::to_string(result.lastExamined);
    book.ShowAfterBatch(result.lastLive, result.lastExamined);
    const std::string done = std::to_string(result.records) + "件出力しました。";
    if (result.writeFailed)
        DialogsOf(book).Tell("CSVﾌｧｲﾙに書き込めません。" + done, kExportTitle);
    else if (result.readFailed)
        DialogsOf(book).Tell(
            "住所ﾌｧｲﾙの" + std::to_string(result.lastExamined + 1) + "番が読めません。" + done, kExportTitle);
    else if (result.stopped)
        DialogsOf(book).Tell("中止しました。" + done, kExportTitle);
}

void EraseAddressFile(AddressBook& book)
{
    Dialogs& dialogs = DialogsOf(book);
    if (!dialogs.Confirm("住所ﾌｧｲﾙを全ﾃﾞｰﾀ消去しますか？", kEraseTitle)) return;
    if (!dialogs.Confirm("本当に住所ﾌｧｲﾙを全ﾃﾞｰﾀ消去していいのですね？", kEraseTitle)) return;
    AddressFile& file = book.File();
    const std::string path = file.Path();
    file.Close();
    const FileResult removed = RemoveFile(path);
    const FileResult opened = file.Open(path);
    book.ForgetShownRecord();
    if (!removed || !opened) dialogs.Tell(removed ? opened.error : removed.error, kEraseTitle);
}

bool EraseTargetFile(AddressBook& book, const std::string& target)
{
    Dialogs& dialogs = DialogsOf(book);
    if (!dialogs.Confirm("CSVﾃﾞｰﾀ消去しますか？", target)) return false;
    if (!dialogs.Confirm("本当にCSVﾃﾞｰﾀ消去していいのですね？", target)) return false;
    const bool addressFile = book.File().IsSameFile(target);
    const FileResult removed = RemoveFile(target);
    if (!removed) {
        dialogs.Tell(removed.error, target);
        return false;
    }
    // The address file itself was named: keep working on a new, empty one.
    if (addressFile) {
        book.File().ReopenIfRemoved();
        book.ForgetShownRecord();
    }
    return true;
}

void CarryOverMarks(AddressBook& book, const ProgressFunction& progress)
{
    if (!DialogsOf(book).Confirm("年賀状発行マークを繰り越ししますか？", "賀状マーク繰り越し")) return;
    const BatchResult result = CarryOverCardMarks(book.File(), progress);
    const std::int32_t count = book.File().RecordCount();
    book.ClearFields();
    if (result.lastExamined > 0) book.numberText = std::to_string(result.lastExamined);
    const bool lastIsLive = result.lastExamined == count && result.lastLive == count;
    book.ShowAfterBatch(lastIsLive ? count : 0, count + 1);
    const std::string done = std::to_string(result.lastExamined) + "番まで繰り越しました。";
    if (result.writeFailed)
        DialogsOf(book).Tell("住所ﾌｧｲﾙに書き込めません。" + done, "賀状マーク繰り越し");
    else if (result.readFailed)
        DialogsOf(book).Tell("住所ﾌｧｲﾙが読めません。" + done, "賀状マーク繰り越し");
}

bool ExtractFromLogFile(AddressBook& book, std::string& target, const ProgressFunction& progress)
{
    if (!DialogsOf(book).Confirm("通信ログから住所ﾃﾞｰﾀを抽出しますか？", target)) return false;
    book.CurrentRecordNo() = book.File().RecordCount() + 1;
    if (RefuseAddressFile(book, target)) return false;
    const BatchResult result = ExtractFromLog(book.File(), target, progress);
    if (!result.opened) return false;
    book.StartNewRecord();
    const std::string title = target;
    target = std::to_string(book.CurrentRecordNo());
    TellAppendEnd(book, result, title);
    return true;
}
