#include "windows/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <cstdio>
#include <iterator>

#include "conversation/learning.h"
#include "conversation/session.h"
#include "conversation/voice.h"
#include "core/file_names.h"
#include "core/text.h"
#include "core/unstorable_text.h"
#include "schedule/query_day.h"
#include "windows/address_book_window.h"
#include "windows/clipboard_edit.h"
#include "windows/configuration_chooser.h"
#include "windows/diary_editor_window.h"
#include "windows/idea_notes_window.h"
#include "windows/picture_box.h"
#include "windows/qt_glue.h"
#include "windows/schedule_entry_window.h"
#include "windows/schedule_review_window.h"
#include "windows/talk_window.h"
#include "windows/window_behaviour.h"

namespace {

}  // namespace

MainWindow::MainWindow(AppState& state, Platform& platform, QWidget* parent)
    : QMainWindow(parent), context_{state, *this, platform}
{
    setObjectName("TOMOKA");
    setWindowTitle("電脳秘書・Tomoka chan   V0.98");
    // The window's texts are in IPAGothic, which holds both their Japanese and their ASCII
    // (the desktop's font would need a second font found for every Japanese character), and
    // they are drawn without shaping, which Japanese and ASCII do not need, and without
    // hinting: finding and hinting each glyph was the largest part of the window's start.
    QFont text = font();
    text.setFamilies({QStringLiteral("IPAGothic")});
    text.setStyleStrategy(QFont::PreferNoShaping);
    text.setHintingPreference(QFont::PreferNoHinting);
    setFont(text);
    BuildControls();
    BuildMenus();
    SetTabOrder();
    ConnectButtons();
    // Ctrl+Q is "おしまい", as in other desktop programs.
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setContext(Qt::WindowShortcut);
    connect(quit, &QShortcut::activated, Command2, &QPushButton::click);
    // Other windows open beside the main window, clear of the speech box and the face.
    KeepWindowsOnScreen(this, {Text1, Picture1});
    // A fixed border: the window keeps its size.
    setFixedSize(sizeHint());
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls()
{
    auto* client = new QWidget(this);
    client->setFixedSize(Twips(9495), Twips(5820));
    setCentralWidget(client);

    const auto label = [client](const char* name, QRect rect, const char* caption) {
        auto* l = new QLabel(caption, client);
        l->setObjectName(name);
        l->setGeometry(rect);
        return l;
    };
    Picture1 = label("Picture1", TwipsRect(0, 0, 3135, 3855), "");
    Picture1->setAlignment(Qt::AlignCenter);
    Picture2 = label("Picture2", TwipsRect(3240, 120, 6135, 1335), "");
    Picture2->setAlignment(Qt::AlignCenter);
    Label1 = label("Label1", TwipsRect(3240, 1800, 4575, 255), "Label1");
    Label2 = label("Label2", TwipsRect(8640, 1800, 375, 255), "MP");
    Label3 = label("Label3", TwipsRect(9000, 1800, 375, 255), "Label3");

    Text1 = new QPlainTextEdit(client);
    Text1->setObjectName("Text1");
    Text1->setGeometry(TwipsRect(3240, 2160, 6135, 1695));
    // The light blue of the speech box. A palette rather than a style sheet: a style sheet
    // puts a style sheet engine on the widget, which costs time at every start.
    QPalette speech = Text1->palette();
    speech.setColor(QPalette::Base, QColor(0xe0, 0xff, 0xff));
    Text1->setPalette(speech);
    Text1->installEventFilter(this);

    const auto borderless = [client](const char* name, QRect rect, const char* text) {
        auto* box = new QLineEdit(text, client);
        box->setObjectName(name);
        box->setGeometry(rect);
        box->setFrame(false);
        box->setReadOnly(true);
        return box;
    };
    Text3 = borderless("Text3", TwipsRect(6840, 3960, 2535, 270), "Text3");
    Text2 = borderless("Text2", TwipsRect(5280, 4560, 4095, 405), "");

    const auto button = [client](const char* name, QRect rect, const char* caption) {
        auto* b = new QPushButton(caption, client);
        b->setObjectName(name);
        b->setGeometry(rect);
        return b;
    };
    Command1 = button("Command1", TwipsRect(120, 3960, 3375, 495), "Command1");
    // The other buttons sit in three rows of three under the talk button.
    const auto grid = [](int column, int row) {
        return TwipsRect(120 + column * 1620, 4530 + row * 390, 1560, 375);
    };
    struct GridButton {
        QPushButton*& button;
        const char* name;
        const char* caption;
    };
    // Row by row, left to right.
    const GridButton buttons[] = {
        {Command4, "Command4", "ちゃい(取消)"},  {Command8, "Command8", "変身"},
        {Command7, "Command7", "ｽｹｼﾞｭｰﾙを聞く"}, {Command5, "Command5", "ｽｹｼﾞｭｰﾙ入力"},
        {Command6, "Command6", "予定確認"},      {Command11, "Command11", "住所録"},
        {Command10, "Command10", "日記帳"},      {Command9, "Command9", "ｱｲﾃﾞｱﾉｰﾄ"},
        {Command2, "Command2", "おしまい"},
    };
    for (int i = 0; i < static_cast<int>(std::size(buttons)); ++i)
        buttons[i].button = button(buttons[i].name, grid(i % 3, i / 3), buttons[i].caption);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &MainWindow::Tick);
    Timer1->start();
}

void MainWindow::BuildMenus()
{
    mnuEdit = menuBar()->addMenu("編集(&E)");
    mnuEdit->setObjectName("mnuEdit");
    const char* captions[] = {"切り取り", "コピー", "貼り付け"};
    for (int i = 0; i < 3; ++i) {
        QAction* item = mnuEdit->addAction(captions[i]);
        item->setObjectName("mnuEditItem");
        item->setProperty("index", i);
        connect(item, &QAction::triggered, this, [this, i] { EditMenu(i); });
        mnuEditItem[static_cast<size_t>(i)] = item;
    }
    // The address table opens over the address book, which holds the address file.
    QAction* table = menuBar()->addAction("住所一覧表");
    table->setObjectName("AddressTableMenu");
    connect(table, &QAction::triggered, this, [this] {
        OnAddressBook();
        addressBook_->OpenAddressTable();
    });
    Setumei = menuBar()->addAction("操作説明");
    Setumei->setObjectName("Setumei");
    connect(Setumei, &QAction::triggered, this, [this] { context_.platform.help.OpenIndex(kMainHelpFile); });
}

void MainWindow::SetTabOrder()
{
    // The focusable controls in their tab order (pictures and labels take no focus).
    QWidget* order[] = {Command1, Text1, Command2, Command4,  Command5,  Command7, Command8,
                        Command6, Text2, Command9, Command10, Command11, Text3};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void MainWindow::ConnectButtons()
{
    connect(Command1, &QPushButton::clicked, this, &MainWindow::OnTalk);
    connect(Command4, &QPushButton::clicked, this, &MainWindow::OnCancelPair);
    connect(Command8, &QPushButton::clicked, this, &MainWindow::OnChooser);
    connect(Command7, &QPushButton::clicked, this, &MainWindow::OnAskSchedule);
    connect(Command5, &QPushButton::clicked, this, &MainWindow::OnScheduleEntry);
    connect(Command6, &QPushButton::clicked, this, &MainWindow::OnScheduleReview);
    connect(Command11, &QPushButton::clicked, this, &MainWindow::OnAddressBook);
    connect(Command10, &QPushButton::clicked, this, &MainWindow::OnDiary);
    connect(Command9, &QPushButton::clicked, this, &MainWindow::OnIdeaNotes);
    connect(Command2, &QPushButton::clicked, this, &MainWindow::Exit);
}

void MainWindow::Start()
{
    struct MarkFailed {
        StartState& state;
        ~MarkFailed()
        {
            if (state == StartState::Running) state = StartState::Failed;
        }
    } markIfThrown{startState_};
    startState_ = StartState::Running;
    StartSequence(context_);
    startState_ = StartState::Done;
    if (endRequested_) EndFromOutside();
}

void MainWindow::EndFromOutside()
{
    if (startState_ == StartState::NotYet || startState_ == StartState::Running) {
        endRequested_ = true;
        return;
    }
    RunExitSequence(false);
    // Not quit(), which asks every window to close first: a window kept open for a window or
    // a batch job of its own would refuse, and the program would go on after its exit sequence.
    QCoreApplication::exit(0);
}

void MainWindow::SaveAfterFailure()
{
    const bool loaded = startState_ == StartState::Done && !exited_;
    exited_ = true;
    if (!loaded) return;
    const FileResult saved = SaveSession(context_.state);
    if (!saved.ok) std::fprintf(stderr, "%s\n", saved.error.c_str());
}

void MainWindow::Tick()
{
    const Clock& clock = context_.platform.clock;
    Text3->setText(ToQt(clock.DateText() + "   " + clock.TimeText()));
}

void MainWindow::EditMenu(int index)
{
    Clipboard& clipboard = context_.platform.clipboard;
    if (index == 0)
        CutSelection(*Text1, clipboard);
    else if (index == 1)
        CopySelection(*Text1, clipboard);
    else
        PasteClipboard(*Text1, clipboard);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Typing into the speech box moves the focus to the talk button instead; the mouse
    // and the edit menu still work on the box.
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (!shortcut && (!key->text().isEmpty() || key->key() == Qt::Key_Return)) {
            Command1->setFocus();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::RunExitSequence(bool ask)
{
    // Before the start sequence nothing is loaded: saving would empty the learned words.
    if (exited_ || startState_ == StartState::NotYet || startState_ == StartState::Running) return true;
    Dialogs& dialogs = context_.platform.dialogs;
    if (startState_ == StartState::Failed) {
        exited_ = true;
        if (ask)
            dialogs.Tell("始めにファイルを読み切れなかったので、学習した言葉は保存しません。", "おしまい",
                         DialogIcon::Exclamation);
        return true;
    }
    if (ask && !ConfirmUnstorableText(dialogs, LearnedLinesToSave(context_.state.learned), "おしまい"))
        return false;
    exited_ = true;
    const FileResult saved = ExitSequence(context_);
    if (!saved.ok && !ask) std::fprintf(stderr, "%s\n", saved.error.c_str());
    if (!saved.ok && ask)
        dialogs.Tell("学習した言葉を保存できませんでした。\n" + saved.error, "おしまい",
                     DialogIcon::Critical);
    return true;
}

void MainWindow::Exit()
{
    if (RunExitSequence()) close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window by its frame saves like "おしまい", so taught words are not lost;
    // declining to save unstorable words keeps the program running, as with "おしまい".
    if (!RunExitSequence()) {
        event->ignore();
        return;
    }
    event->accept();
    QApplication::quit();
}

void MainWindow::OnTalk()
{
    const AppState& state = context_.state;
    const std::string caption = state.config.CharacterName + "とお話";
    Label1->setText(ToQt(state.config.CharacterName));
    SetSpeech("");
    Command1->setText(ToQt(caption));
    if (!talk_) talk_ = new TalkWindow(context_, this);
    talk_->Prepare(caption, state.words.invitation.text);
    PlayVoice(context_, state.words.invitation.voice);
    BringForward(talk_);
}

void MainWindow::OnCancelPair()
{
    CancelLastPair(context_);
}

void MainWindow::OnChooser()
{
    if (!chooser_) chooser_ = new ConfigurationChooser(context_, this);
    chooser_->Open();
    Label1->setText(ToQt(context_.state.config.CharacterName));
}

void MainWindow::OnAskSchedule()
{
    AskSchedule(context_);
}

void MainWindow::OnScheduleEntry()
{
    SetSpeech("");
    if (!scheduleEntry_) scheduleEntry_ = new ScheduleEntryWindow(context_, this);
    scheduleEntry_->Prepare();
    BringForward(scheduleEntry_);
}

void MainWindow::OnScheduleReview()
{
    PlayVoice(context_, context_.state.words.confirmation.voice);
    // The review window holds the schedule in its lists: an open one is brought forward
    // rather than loaded a second time over unsaved changes.
    if (!scheduleReview_) {
        scheduleReview_ = new ScheduleReviewWindow(context_, this);
        scheduleReview_->setAttribute(Qt::WA_DeleteOnClose);
    }
    BringForward(scheduleReview_);
}

void MainWindow::OnAddressBook()
{
    // One address book at a time: it holds the address file open and shares the current record.
    if (!addressBook_) {
        addressBook_ = new AddressBookWindow(context_, this);
        addressBook_->setAttribute(Qt::WA_DeleteOnClose);
    }
    BringForward(addressBook_);
}

void MainWindow::OnDiary()
{
    SetSpeech("");
    if (!diary_) diary_ = new DiaryEditorWindow(context_, this);
    diary_->Open();
}

void MainWindow::OnIdeaNotes()
{
    if (!ideaNotes_) ideaNotes_ = new IdeaNotesWindow(context_, this);
    ideaNotes_->Open();
}

// Stage

void MainWindow::SetSpeech(const std::string& text)
{
    Text1->setPlainText(ToQt(ReplaceLineBreaks(text, "\n")));
}

std::string MainWindow::Speech() const
{
    return Text1->toPlainText().toStdString();
}

void MainWindow::SetVoiceName(const std::string& file)
{
    Text2->setText(ToQt(file));
}

void MainWindow::ShowFace(const std::string& file)
{
    ShowPictureFile(Picture1, file);
}

void MainWindow::ShowTitle(const std::string& file)
{
    ShowPictureFile(Picture2, file);
}

void MainWindow::SetCharacterName(const std::string& name)
{
    Label1->setText(ToQt(name));
}

void MainWindow::SetMoodText(const std::string& text)
{
    Label3->setText(ToQt(text));
}

void MainWindow::SetTalkCaption(const std::string& caption)
{
    Command1->setText(ToQt(caption));
}

void MainWindow::Repaint()
{
    Text1->repaint();
    Text2->repaint();
    Picture1->repaint();
}
