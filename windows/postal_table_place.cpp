#include "windows/postal_table_place.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

std::string PostalTablePath()
{
    const QString installed =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/tomoka/postal_codes.bin");
    if (QFileInfo(installed).isFile()) return installed.toStdString();
#ifdef TOMOKA_POSTAL_TABLE_BUILT
    if (QDir(QCoreApplication::applicationDirPath()) == QDir(TOMOKA_BUILD_DIR) &&
        QFileInfo(QStringLiteral(TOMOKA_POSTAL_TABLE_BUILT)).isFile())
        return TOMOKA_POSTAL_TABLE_BUILT;
#endif
    return {};
}
