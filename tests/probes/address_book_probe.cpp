// The real program (RunProgram, as main runs it) in the current directory, driven by synthetic
// events once its start sequence has run, answering every message box with its default button,
// as a user pressing Enter would:
// - by default it opens the address book and its conversion window, and says "conversion open"
//   on stderr; with the argument "import" it imports "BIG.VCF" there;
// - with the argument "appointment" it enters an appointment on 12/25 whose text is long
//   enough for its append to cross a memory page, and says "appointment entered".
// The program test runs it under a memory limit, plants files for it and sends it signals.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "app/run_program.h"
#include "windows/main_window.h"

namespace {

QWidget* FindWindow(const char* name)
{
    for (QWidget* window : QApplication::allWidgets())
        if (window->isWindow() && window->objectName() == name) return window;
    return nullptr;
}

// Presses the default button of whatever message box is open, again and again.
void AnswerMessageBoxes()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QAbstractButton* button = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
            if (button) button->click();
        }
    });
    timer->start(20);
}

// Types an appointment into the schedule entry window and registers it.
void EnterLongAppointment(MainWindow& window)
{
    window.findChild<QPushButton*>("Command5")->click();
    QWidget* entry = FindWindow("TOMOKA4");
    entry->findChild<QLineEdit*>("Text1")->setText("12/25");
    entry->findChild<QLineEdit*>("Text3")->setText(QString(3000, QChar(0x4E88)));  // 予, two bytes each
    entry->findChild<QPushButton*>("Command1")->click();
    std::fprintf(stderr, "appointment entered\n");
}

}  // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool import = mode == "import";
    ProgramHooks hooks;
    hooks.started = [import, mode](MainWindow& window) {
        if (mode == "appointment") {
            AnswerMessageBoxes();
            QTimer::singleShot(0, [&window] { EnterLongAppointment(window); });
            return;
        }
        AnswerMessageBoxes();
        window.findChild<QPushButton*>("Command11")->click();
        // The conversion window runs modal: it is driven from a timer once it is open.
        QTimer::singleShot(50, [import] {
            std::fprintf(stderr, "conversion open\n");
            QWidget* conversion = FindWindow("TOMOKA11");
            if (import && conversion) {
                conversion->findChild<QLineEdit*>("Text1")->setText("BIG.VCF");
                conversion->findChild<QPushButton*>("Command9")->click();
            }
        });
        FindWindow("TOMOKA9")->findChild<QAction*>("HENKAN")->trigger();
    };
    int programArgc = 1;
    return RunProgram(programArgc, argv, hooks);
}
