#pragma once

#include <QString>
#include <optional>

class QApplication;
struct StartPlace;

// Names the program and answers --help and --version, before the window system is needed.
// Returns the exit code when the program is to end here.
std::optional<int> AnswerTextOptions(int argc, char** argv);

// Reads the options again (Qt has taken its own out), makes the folder they name the current
// directory and loads Qt's own translations. An error is printed and shown in a message box;
// the exit code is returned then. place tells where the program works (SeedStartPlace fills a
// new data folder once the folder is locked).
std::optional<int> EnterWorkingFolder(QApplication& app, StartPlace& place);
