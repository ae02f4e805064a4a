#include "windows/address_conversion_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "address/address_conversion.h"
#include "address/vcard_exchange.h"
#include "core/file_names.h"
#include "windows/address_book_window.h"
#include "windows/batch_progress.h"
#include "windows/csv_layout_dialog.h"
#include "windows/enter_key.h"
#include "windows/new_button.h"
#include "windows/postal_check_window.h"
#include "windows/window_behaviour.h"
#include "windows/window_lifetime.h"

namespace {

}  // namespace

AddressConversionWindow::AddressConversionWindow(Context& context, AddressBookWindow& book, QWidget* parent)
    : QDialog(parent), context_(context), bookWindow_(book)
{
    setObjectName("TOMOKA11");
    setWindowTitle(QString::fromUtf8("住所データ変換整理"));
    BuildControls();
    Connect();
    Text1->setText(kAddressCsvFileName);
    (context_.state.CsvMode == 0 ? Option1 : Option2)->setChecked(true);
    ShowDirectory(QDir::currentPath());
}

void AddressConversionWindow::BuildControls()
{
    Label1 = new QLabel(QString::fromUtf8("対象ﾌｧｲﾙ"), this);
    Label1->setObjectName("Label1");
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->installEventFilter(this);

    directories_ = new QFileSystemModel(this);
    directories_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    Dir1 = new QTreeView(this);
    Dir1->setObjectName("Dir1");
    Dir1->setModel(directories_);
    // The tree starts at the user's home folder when the working folder lies in it, else one
    // level above the working folder, so the folders the user works with are in sight.
    const QString working = QDir::currentPath();
    const QString home = QDir::homePath();
    QString top = QDir(working).absoluteFilePath("..");
    if (working == home || working.startsWith(home.endsWith('/') ? home : home + '/')) top = home;
    Dir1->setRootIndex(directories_->setRootPath(QDir::cleanPath(top)));
    for (int column = 1; column < directories_->columnCount(); ++column) Dir1->hideColumn(column);
    Dir1->setHeaderHidden(true);
    File1 = new QListWidget(this);
    File1->setObjectName("File1");

    Frame1 = new QGroupBox(QString::fromUtf8("CSV出力形式"), this);
    Frame1->setObjectName("Frame1");
    Option1 = new QRadioButton("CSV1", Frame1);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("CSV2", Frame1);
    Option2->setObjectName("Option2");
    Check1 = new QCheckBox("UTF-8 (BOM)", Frame1);
    Check1->setObjectName("Check1");
    auto* options = new QGridLayout(Frame1);
    options->addWidget(Option1, 0, 0);
    options->addWidget(Option2, 0, 1);
    options->addWidget(Check1, 1, 0, 1, 2);

    Command2 = NewButton(this, "Command2", "CSV追加入力");
    Command3 = NewButton(this, "Command3", "全ﾃﾞｰﾀCSV出力");
    Command4 = NewButton(this, "Command4", "住所ﾃﾞｰﾀ全消去");
    Command5 = NewButton(this, "Command5", "CSVﾃﾞｰﾀ全消去");
    Command6 = NewButton(this, "Command6", "通信ﾛｸﾞ切出");
    Command8 = NewButton(this, "Command8", "賀状ﾏｰｸ繰越");
    Command9 = NewButton(this, "Command9", "vCard追加入力");
    Command10 = NewButton(this, "Command10", "全ﾃﾞｰﾀvCard出力");
    Command1 = NewButton(this, "Command1", "終了");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 2);
    grid->addWidget(Dir1, 1, 0, 1, 2);
    grid->addWidget(File1, 1, 2);
    grid->setRowStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Frame1);
    for (QPushButton* button : {Command2, Command3, Command9, Command10, Command4, Command5, Command6,
                                Command8, NewPostalCheckButton(bookWindow_, this), Command1})
        buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 3, 2, 1);
    resize(640, 400);
}

void AddressConversionWindow::Connect()
{
    connect(Dir1, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { ShowDirectory(directories_->filePath(index)); });
    connect(File1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { PickFile(item->text()); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        Run(QString::fromUtf8("CSV追加入力"), true,
            [this](AddressBook& book, std::string& target, const ProgressFunction& progress) {
                ImportCsvFile(book, target, progress,
                              [this](const CsvPreview& preview, const CsvLayout& guess) {
                                  return CsvLayoutDialog::Ask(preview, guess, this);
                              });
            });
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        const CsvEncoding encoding = Check1->isChecked() ? CsvEncoding::Utf8WithBom : CsvEncoding::Cp932;
        Run(QString::fromUtf8("全ﾃﾞｰﾀCSV出力"), true,
            [encoding](AddressBook& book, std::string& target, const ProgressFunction& progress) {
                ExportCsvFile(book, target, progress, encoding);
            });
        RefreshFiles();
    });
    connect(Command9, &QPushButton::clicked, this, [this] {
        Run(QString::fromUtf8("vCard追加入力"), true,
            [](AddressBook& book, std::string& target, const ProgressFunction& progress) {
                ImportVcardFile(book, target, progress);
            });
    });
    connect(Command10, &QPushButton::clicked, this, [this] {
        Run(QString::fromUtf8("全ﾃﾞｰﾀvCard出力"), true,
            [](AddressBook& book, std::string& target, const ProgressFunction& progress) {
                ExportVcardFile(book, target, progress);
            });
        RefreshFiles();
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        Run({}, false,
            [](AddressBook& book, std::string&, const ProgressFunction&) { EraseAddressFile(book); });
        RefreshFiles();
    });
    connect(Command5, &QPushButton::clicked, this, [this] {
        Run({}, false, [](AddressBook& book, std::string& target, const ProgressFunction&) {
            EraseTargetFile(book, target);
        });
        RefreshFiles();
    });
    connect(Command6, &QPushButton::clicked, this, [this] {
        Run(QString::fromUtf8("通信ﾛｸﾞ切出"), true,
            [](AddressBook& book, std::string& target, const ProgressFunction& progress) {
                ExtractFromLogFile(book, target, progress);
            });
    });
    connect(Command8, &QPushButton::clicked, this, [this] {
        Run(QString::fromUtf8("賀状ﾏｰｸ繰越"), false,
            [](AddressBook& book, std::string&, const ProgressFunction& progress) {
                CarryOverMarks(book, progress);
            });
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        context_.state.CsvMode = Option1->isChecked() ? 0 : 1;
        accept();
    });
    CloseOnEscape(this, Command1);
}

template <typename Action>
void AddressConversionWindow::Run(const QString& progressTitle, bool cancellable, Action action)
{
    bookWindow_.PullBoxes();
    std::string target = Text1->text().toStdString();
    const KeepOpen keep(this);
    BatchProgress progress(this, progressTitle, cancellable);
    action(bookWindow_.Book(), target, progress.Function());
    Text1->setText(QString::fromStdString(target));
    bookWindow_.PushBoxes();
}

void AddressConversionWindow::ShowDirectory(const QString& path)
{
    listedDirectory_ = QDir(path).absolutePath();
    const QModelIndex index = directories_->index(listedDirectory_);
    if (index.isValid()) {
        Dir1->setCurrentIndex(index);
        Dir1->expand(index);
        Dir1->scrollTo(index);
    }
    RefreshFiles();
}

void AddressConversionWindow::RefreshFiles()
{
    File1->clear();
    File1->addItems(QDir(listedDirectory_).entryList(QDir::Files, QDir::Name));
}

void AddressConversionWindow::PickFile(const QString& name)
{
    const bool here = QDir(listedDirectory_) == QDir(QDir::currentPath());
    Text1->setText(here ? name : QDir(listedDirectory_).filePath(name));
}

bool AddressConversionWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && IsEnterPress(event)) {
        Command2->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
