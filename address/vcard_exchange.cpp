#include "address/vcard_exchange.h"

#include "address/record_appender.h"
#include "address/record_blocks.h"
#include "address/vcard.h"
#include "core/cp932.h"
#include "core/line_file.h"
#include "platform/dialogs.h"

namespace {

constexpr size_t kReportedCards = 15;
constexpr size_t kFlushBytes = 1 << 20;

Dialogs& DialogsOf(AddressBook& book)
{
    return book.GetContext().platform.dialogs;
}

bool RefuseTarget(AddressBook& book, const std::string& target, bool writing)
{
    Dialogs& dialogs = DialogsOf(book);
    if (book.File().IsSameFile(target)) {
        dialogs.Tell("住所ﾌｧｲﾙは対象ﾌｧｲﾙにできません。", target);
        return true;
    }
    // Cards appended to a CSV file would spoil it for the next CSV import.
    const bool csv = target.size() >= 4 &&
                     (target.ends_with(".CSV") || target.ends_with(".csv") || target.ends_with(".Csv"));
    if (writing && csv) {
        dialogs.Tell("vCardはCSVﾌｧｲﾙに出力できません。対象ﾌｧｲﾙの名前(例: JYUSHO.VCF)を入れなおしてください",
                     target);
        return true;
    }
    return false;
}

// One line per card that loses something, at most kReportedCards of them.
std::string LossReport(const std::vector<VcardContact>& contacts)
{
    std::string report;
    size_t cards = 0;
    for (size_t i = 0; i < contacts.size(); ++i) {
        const VcardContact& contact = contacts[i];
        if (contact.notHeld.empty()) continue;
        if (++cards > kReportedCards) continue;
        report += std::to_string(i + 1) + "件目 " +
                  ShortenedText(contact.fields[AddressField::Name], kShownValueChars) + ":";
        for (size_t k = 0; k < contact.notHeld.size(); ++k)
            report += (k ? "、" : " ") + ShortenedText(contact.notHeld[k], kShownValueChars);
        report += "\n";
    }
    if (cards > kReportedCards) report += "ほか" + std::to_string(cards - kReportedCards) + "件\n";
    return report;
}

AddressFields ToCp932(const AddressFields& fields)
{
    AddressFields out;
    for (int i = 0; i < kAddressFieldCount; ++i) out.values[i] = EncodeCp932(fields.values[i]);
    return out;
}

AddressFields FromCp932(const AddressFields& fields)
{
    AddressFields out;
    for (int i = 0; i < kAddressFieldCount; ++i) out.values[i] = DecodeCp932(fields.values[i]);
    return out;
}

}  // namespace

void ImportVcardFile(AddressBook& book, const std::string& target, const ProgressFunction& progress)
{
    Dialogs& dialogs = DialogsOf(book);
    if (!dialogs.Confirm("vCard読み込みますか", target)) return;
    if (RefuseTarget(book, target, false)) return;
    const std::optional<std::string> bytes = ReadFileBytes(target);
    if (!bytes) {
        dialogs.Tell("ファイルを読めません。", target);
        return;
    }
    const std::vector<VcardContact> contacts = ParseVcards(*bytes);
    if (contacts.empty()) {
        dialogs.Tell("vCardが見つかりません。", target);
        return;
    }
    if (const std::string report = LossReport(contacts);
        !report.empty() && !dialogs.Confirm("次の内容は住所録に入りきりません。読み込みますか？\n" + report,
                                            target, DialogIcon::Exclamation))
        return;

    RecordAppender appender(book.File());
    ProgressThrottle report(progress);
    bool writing = true, stopped = false;
    for (size_t i = 0; i < contacts.size() && writing && !stopped; ++i) {
        writing = appender.Add(ToCp932(contacts[i].fields), static_cast<std::int64_t>(i + 1));
        stopped = !report(static_cast<std::int64_t>(i + 1));
    }
    if (writing) writing = appender.Flush();
    if (appender.Appended() > 0) {
        const std::int32_t last = book.File().RecordCount();
        book.ClearFields();
        book.numberText = std::to_string(last);
        book.ShowAfterBatch(last, last);
    }
    const std::string done = std::to_string(appender.Appended()) + "件追加しました。";
    if (!writing)
        dialogs.Tell("住所ﾌｧｲﾙに書き込めません。" + done, target);
    else if (stopped)
        dialogs.Tell("中止しました。" + done, target);
}

void ExportVcardFile(AddressBook& book, const std::string& target, const ProgressFunction& progress)
{
    Dialogs& dialogs = DialogsOf(book);
    if (!dialogs.Confirm("vCardﾃﾞｰﾀ出力しますか？", target)) return;
    if (RefuseTarget(book, target, true)) return;
    if (!AppendBytes(target, {})) {
        dialogs.Tell("ファイル名を入れなおしてください", target);
        return;
    }
    ProgressThrottle report(progress);
    RecordBlocks blocks(book.File(), 1);
    std::string out;
    std::int64_t written = 0, pending = 0;
    std::int32_t lastLive = 0, lastExamined = 0;
    bool writeFailed = false, stopped = false;
    const auto flush = [&] {
        if (!out.empty() && !AppendBytes(target, out)) return false;
        written += pending;
        pending = 0;
        out.clear();
        return true;
    };
    while (!writeFailed && !stopped && blocks.Next()) {
        for (int i = 0; i < blocks.Count(); ++i) {
            const std::string_view record = blocks.Record(i);
            if (!IsLive(record)) continue;
            out += BuildVcard(FromCp932(DecodeRawRecord(record)));
            ++pending;
            lastLive = static_cast<std::int32_t>(blocks.First() + i);
        }
        lastExamined = static_cast<std::int32_t>(blocks.First() + blocks.Count() - 1);
        if (out.size() >= kFlushBytes) writeFailed = !flush();
        stopped = !report(lastExamined);
    }
    if (!writeFailed) writeFailed = !flush();
    if (lastExamined > 0) book.numberText = std::to_string(lastExamined);
    book.ShowAfterBatch(lastLive, lastExamined);
    const std::string done = std::to_string(written) + "件出力しました。";
    if (writeFailed)
        dialogs.Tell("vCardﾌｧｲﾙに書き込めません。" + done, target);
    else if (blocks.Failed())
        dialogs.Tell("住所ﾌｧｲﾙの" + std::to_string(lastExamined + 1) + "番が読めません。" + done, target);
    else if (stopped)
        dialogs.Tell("中止しました。" + done, target);
}
