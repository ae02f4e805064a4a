// The real program (RunProgram, as main runs it) in the current directory, driven by synthetic
// events once its start sequence has run: it opens the address book and its conversion window
// and, with the argument "import", imports "BIG.VCF" there, answering every message box with its
// default button, as a user pressing Enter would. Once the conversion window is open it says
// "conversion open" on stderr. The program test runs it under a memory limit and sends it
// signals.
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

}  // namespace

int main(int argc, char** argv)
{
    const bool import = argc > 1 && QByteArray(argv[1]) == "import";
    ProgramHooks hooks;
    hooks.started = [import](MainWindow& window) {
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
