#include "windows/postal_check_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "windows/address_book_window.h"
#include "windows/batch_progress.h"
#include "windows/new_button.h"
#include "windows/postal_code_assist.h"
#include "windows/qt_glue.h"
#include "windows/window_behaviour.h"

namespace {

QString ProposalLine(const PostalProposal& p)
{
    std::string line = std::to_string(p.recordNo) + "  " + (p.oldCode.empty() ? "(なし)" : p.oldCode) +
                       " → " + p.newCode + "  " + p.address;
    if (p.otherCandidates > 0) line += "  (ほかに" + std::to_string(p.otherCandidates) + "件)";
    return ToQt(line);
}

}  // namespace

PostalCheckWindow::PostalCheckWindow(AddressBookWindow& book, PostalDictionary& dictionary, QWidget* parent)
    : QDialog(parent), bookWindow_(book), dictionary_(dictionary)
{
    setObjectName("PostalCheckWindow");
    setWindowTitle(QString::fromUtf8("郵便番号点検"));
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    // A book of old codes can give tens of thousands of lines: all of one height, laid out at once.
    List1->setUniformItemSizes(true);
    List1->setLayoutMode(QListView::Batched);
    Command1 = NewButton(this, "Command1", "書き換え");
    Command2 = NewButton(this, "Command2", "全部選ぶ");
    Command3 = NewButton(this, "Command3", "全部外す");
    Command4 = NewButton(this, "Command4", "閉じる");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {Command1, Command2, Command3, Command4}) buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(List1);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, [this] { Rewrite(); });
    connect(Command2, &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(Command3, &QPushButton::clicked, this, [this] { TickAll(false); });
    connect(Command4, &QPushButton::clicked, this, &QDialog::accept);
    CloseOnEscape(this, Command4);
    resize(640, 400);
    ShowProposals();
}

void PostalCheckWindow::ShowProposals()
{
    PostalCheck check;
    {
        BatchProgress progress(this, windowTitle(), true);
        check = CheckPostalCodes(bookWindow_.Book().File(), dictionary_, progress.Function());
    }
    proposals_ = std::move(check.proposals);
    for (const PostalProposal& proposal : proposals_) {
        auto* item = new QListWidgetItem(ProposalLine(proposal));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        List1->addItem(item);
    }
    QString text = proposals_.empty()
                       ? QString::fromUtf8("直す郵便番号はありません")
                       : QString::fromUtf8("郵便番号を直せる住所: %1件 (チェックしたものを書き換えます)")
                             .arg(proposals_.size());
    if (check.readFailed) text += QString::fromUtf8(" 読み込みエラーで途中までです");
    if (check.stopped) text += QString::fromUtf8(" 中止したので途中までです");
    Label1->setText(text);
    Command1->setEnabled(!proposals_.empty());
}

void PostalCheckWindow::TickAll(bool ticked)
{
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->flags() & Qt::ItemIsUserCheckable)
            List1->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void PostalCheckWindow::Rewrite()
{
    std::vector<PostalProposal> accepted;
    for (int i = 0; i < List1->count(); ++i) {
        const QListWidgetItem* item = List1->item(i);
        if ((item->flags() & Qt::ItemIsUserCheckable) && item->checkState() == Qt::Checked)
            accepted.push_back(proposals_[static_cast<size_t>(i)]);
    }
    const PostalRewrite rewrite = RewritePostalCodes(bookWindow_.Book().File(), accepted);
    const auto changed = [&rewrite](std::int32_t n) {
        return std::binary_search(rewrite.changed.begin(), rewrite.changed.end(), n);
    };
    for (int i = 0; i < List1->count(); ++i) {
        QListWidgetItem* item = List1->item(i);
        const PostalProposal& proposal = proposals_[static_cast<size_t>(i)];
        if (!changed(proposal.recordNo)) continue;
        item->setFlags(Qt::ItemIsEnabled);
        item->setData(Qt::CheckStateRole, QVariant());
        item->setText(QString::fromUtf8("変更済  ") + ProposalLine(proposal));
    }
    QString text = QString::fromUtf8("%1件を書き換えました").arg(rewrite.changed.size());
    if (rewrite.writeFailed) text += QString::fromUtf8(" 書き込みに失敗したので残りは書き換えていません");
    Label1->setText(text);

    // The shown record's box keeps up with a code written into its record.
    AddressBook& book = bookWindow_.Book();
    const std::int32_t shown = book.CurrentRecordNo();
    if (!book.BoxesShowCurrent() || !changed(shown)) return;
    const auto proposal = std::find_if(proposals_.begin(), proposals_.end(),
                                       [shown](const PostalProposal& p) { return p.recordNo == shown; });
    bookWindow_.PullBoxes();
    book.fields[AddressField::PostalCode] = proposal->newCode;
    bookWindow_.PushBoxes();
}

QPushButton* NewPostalCheckButton(AddressBookWindow& book, QWidget* parent)
{
    QPushButton* button = NewButton(parent, "PostalCheck", "郵便番号点検");
    PostalDictionary& dictionary = book.Postal().Dictionary();
    if (!dictionary.Present()) {
        button->setEnabled(false);
        button->setText(QString::fromUtf8("郵便番号点検(") + QString::fromUtf8(kPostalDictionaryMissing) +
                        ")");
        button->setToolTip(QString::fromUtf8("郵便番号辞書がありません"));
    }
    QObject::connect(button, &QPushButton::clicked, parent, [&book, &dictionary, parent] {
        PostalCheckWindow check(book, dictionary, parent);
        check.exec();
    });
    return button;
}
