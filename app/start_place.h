#pragma once

#include <QString>

#include "app/command_line.h"

struct StartPlace {
    bool ok = false;
    QString error;
    // The program works in the data folder, which SeedStartPlace may fill.
    bool dataFolder = false;
    // Set when a new data folder was seeded with the demo character: the character says so.
    QString seededNote;
};

// Makes the folder the options name the current directory (the program works in the
// current directory); a missing data folder is created.
StartPlace EnterStartPlace(const StartOptions& options);

// Copies the demo character from demoFolder into a data folder that holds none yet. Called
// once this copy holds the folder's lock, so that two copies started at once never copy into
// the same folder together.
StartPlace SeedStartPlace(StartPlace place, const QString& demoFolder);
