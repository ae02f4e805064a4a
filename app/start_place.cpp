#include "app/start_place.h"

#include <QDir>
#include <QFileInfo>

#include "app/data_folder.h"

StartPlace EnterStartPlace(const StartOptions& options)
{
    StartPlace place;
    QString folder;
    switch (options.place) {
        case StartOptions::Place::CurrentDirectory:
            place.ok = true;
            return place;
        case StartOptions::Place::Directory:
            folder = options.directory;
            if (!QFileInfo(folder).isDir()) {
                place.error = "フォルダ「" + folder + "」がありません。";
                return place;
            }
            break;
        case StartOptions::Place::DataFolder: {
            folder = DataFolderPath();
            // Without a demo folder only the folder is made.
            const DataFolderResult made = PrepareDataFolder(folder, QString());
            if (!made.ok) {
                place.error = made.error;
                return place;
            }
            place.dataFolder = true;
            break;
        }
    }
    if (!QDir::setCurrent(folder)) {
        place.error = "フォルダ「" + folder + "」に移れません。";
        return place;
    }
    place.ok = true;
    return place;
}

StartPlace SeedStartPlace(StartPlace place, const QString& demoFolder)
{
    if (!place.ok || !place.dataFolder) return place;
    const DataFolderResult prepared = PrepareDataFolder(QDir::currentPath(), demoFolder);
    if (!prepared.ok) {
        place.ok = false;
        place.error = prepared.error;
    } else if (prepared.seeded) {
        place.seededNote = "はじめまして。データのフォルダ「" + DataFolderPath() +
                           "」を作って、デモのキャラクターを入れておきました。";
    }
    return place;
}
