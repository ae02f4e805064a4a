#include "address/vcard_exchange.h"

#include "address/record_appender.h"
#include "address/record_blocks.h"
#include "address/vcard.h"
#include "core/cp932.h"
#include "core/line_file.h"
#include "platform/dialogs.h"

namespace {

constexpr std::int64_t kReportedCards = 15;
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

// One line per card that loses something, at most kReportedCards of them, gathered while
// the file is read the first time.
class LossReport {
public:
    void Add(const VcardContact& contact)
    {
        ++cards_;
        const bool empty = IsEmptyCard(contact);
        if (empty) ++skipped_;
        if (contact.notHeld.empty() && !empty) return;
        if (++losing_ > kReportedCards) return;
        // A name of any length is shown cut, so that the list stays readable.
        text_ +=
            std::to_string(cards_) + "件目 " +
            ShortenedText(contact.fields.values[static_cast<int>(AddressField::Name)], kShownValueChars) +
            ":";
        if (empty) text_ += " 住所録に入る項目がないため追加しません";
        for (size_t k = 0; k < contact.notHeld.size(); ++k)
            text_ += (k || empty ? "、" : " ") + ShortenedText(contact.notHeld[k], kShownValueChars);
        text_ += "\n";
    }
    std::string Text() const
    {
        return losing_ > kReportedCards ? text_ + "ほか" + std::to_string(losing_ - kReportedCards) + "件\n"
                                        : text_;
    }
    std::int64_t Cards() const { return cards_; }
    std::int64_t Skipped() const { return skipped_; }

private:
    std::string text_;
    std::int64_t cards_ = 0, losing_ = 0, skipped_ = 0;
};

// Into out, whose strings keep their room from card to card.
void ToCp932(const AddressFields& fields, AddressFields& out)
{
    for (int i = 0; i < kAddressFieldCount; ++i) {
        out.values[i].clear();
        AppendCp932(fields.values[i], out.values[i]);
    }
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
    // The file is read twice, a card at a time: first for the list of what cannot be held,
    // then for the records, so that no size of file has to fit in memory.
    LossReport losses;
    // The first reading shows its progress too and can be stopped: a large file takes a while.
    ProgressThrottle checking(progress);
    const VcardFileRead checked = ReadVcardFile(target, [&](VcardContact&& contact) {
        losses.Add(contact);
        return checking(losses.Cards());
    });
    if (checked == VcardFileRead::NotOpened || checked == VcardFileRead::Failed) {
        dialogs.Tell("ファイルを読めません。", target);
        return;
    }
    if (checked == VcardFileRead::Stopped) {
        dialogs.Tell("中止しました。0件追加しました。", target);
        return;
    }
    if (losses.Cards() == 0) {
        dialogs.Tell("vCardが見つかりません。", target);
        return;
    }
    if (const std::string report = losses.Text();
        !report.empty() && !dialogs.Confirm("次の内容は住所録に入りきりません。読み込みますか？\n" + report,
                                            target, DialogIcon::Exclamation))
        return;

    RecordAppender appender(book.File());
    ProgressThrottle report(progress);
    bool writing = true, stopped = false;
    std::int64_t cards = 0;
    // The threads that parse the cards also make their records (none for an empty card).
    VcardFileReading reading;
    reading.prepare = [](VcardContact& contact) {
        if (IsEmptyCard(contact)) {
            contact.prepared.clear();
            return;
        }
        thread_local AddressFields cp932;
        ToCp932(contact.fields, cp932);
        contact.prepared.resize(kRecordSize);  // all of it written below
        EncodeRawRecordInto(cp932, contact.prepared.data());
    };
    const VcardFileRead read = ReadVcardFile(
        target,
        [&](VcardContact&& contact) {
            ++cards;
            if (!contact.prepared.empty()) writing = appender.AddRecord(contact.prepared, cards);
            stopped = writing && !report(cards);
            return writing && !stopped;
        },
        false, reading);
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
    else if (read == VcardFileRead::Failed || read == VcardFileRead::NotOpened)
        dialogs.Tell("ファイルを読めません。" + done, target);
    else if (stopped)
        dialogs.Tell("中止しました。" + done, target);
    else if (losses.Skipped() > 0)
        dialogs.Tell(std::to_string(cards) + "件のvCardを読み、" + done, target);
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
