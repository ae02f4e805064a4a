#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>

#include "core/context.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class ConfigurationChooser;
class TalkWindow;
class IdeaNotesWindow;
class DiaryEditorWindow;
class AddressBookWindow;
class ScheduleEntryWindow;
class ScheduleReviewWindow;

// The main window TOMOKA: the character's face, name, mood, speech box and clock, and the
// buttons that open every other function. It is the Stage the logic writes to.
class MainWindow : public QMainWindow, public Stage {
    Q_OBJECT

public:
    MainWindow(AppState& state, Platform& platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    Context& GetContext() { return context_; }

    // The start sequence: configuration name, StartUp, face and name.
    void Start();
    // A signal or the session manager ends the program: the exit sequence of "おしまい" runs,
    // with no message that waits for an answer, and the program quits. Before the start
    // sequence has finished, it waits for it.
    void EndFromOutside();
    // After a failure that leaves the program unable to go on: saves what the exit sequence
    // saves when the start sequence has loaded it whole, saying and showing nothing (a paint
    // could hang). No exit sequence runs after it.
    void SaveAfterFailure();

    // Stage
    void SetSpeech(const std::string& text) override;
    std::string Speech() const override;
    void SetVoiceName(const std::string& file) override;
    void ShowFace(const std::string& file) override;
    void ShowTitle(const std::string& file) override;
    void SetCharacterName(const std::string& name) override;
    void SetMoodText(const std::string& text) override;
    void SetTalkCaption(const std::string& caption) override;
    void Repaint() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void SetTabOrder();
    void ConnectButtons();
    void Tick();
    void EditMenu(int index);
    void Exit();
    // Saves what the exit saves, once; false when the user chose to keep the program running.
    // ask: messages may wait for the user's answer (then the user cannot keep it running).
    bool RunExitSequence(bool ask = true);

    void OnTalk();
    void OnCancelPair();
    void OnChooser();
    void OnAskSchedule();
    void OnScheduleEntry();
    void OnScheduleReview();
    void OnAddressBook();
    void OnDiary();
    void OnIdeaNotes();

    Context context_;
    bool exited_ = false;
    // Done: the start sequence has loaded what the exit sequence saves. Failed: it stopped
    // halfway (memory ran out), so nothing may be saved over the files it did not read.
    enum class StartState { NotYet, Running, Done, Failed };
    StartState startState_ = StartState::NotYet;
    bool endRequested_ = false;  // EndFromOutside came before the start sequence ended

    QLabel* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command11 = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* mnuEdit = nullptr;
    std::array<QAction*, 3> mnuEditItem{};
    QAction* Setumei = nullptr;

    QPointer<ConfigurationChooser> chooser_;
    QPointer<TalkWindow> talk_;
    QPointer<IdeaNotesWindow> ideaNotes_;
    QPointer<DiaryEditorWindow> diary_;
    QPointer<AddressBookWindow> addressBook_;
    QPointer<ScheduleEntryWindow> scheduleEntry_;
    QPointer<ScheduleReviewWindow> scheduleReview_;
};
