#include "app/program_start.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "app/command_line.h"
#include "app/qt_translations.h"
#include "app/start_place.h"

std::optional<int> AnswerTextOptions(int argc, char** argv)
{
    QCoreApplication::setApplicationName("tomoka");
    QCoreApplication::setApplicationVersion(TOMOKA_VERSION);
    const StartOptions early = ParseCommandLine(RawArguments(argc, argv));
    if (early.exitNow) return PrintAndExit(early);
    return std::nullopt;
}

std::optional<int> EnterWorkingFolder(QApplication& app, StartPlace& place)
{
    QGuiApplication::setDesktopFileName(TOMOKA_APP_ID);
    const StartOptions options = ParseCommandLine(app.arguments());
    if (options.exitNow) return PrintAndExit(options);
    place = EnterStartPlace(options);
    if (!place.ok) {
        // Started from the menu there is no terminal to read the message in.
        std::fprintf(stderr, "tomoka: %s\n", place.error.toLocal8Bit().constData());
        QMessageBox::critical(nullptr, "電脳秘書・Tomoka chan", place.error);
        return 1;
    }
    InstallQtTranslations(app);
    return std::nullopt;
}
