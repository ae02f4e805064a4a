#include "windows/picture_box.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace {

// The formats Qt reads itself, told by their first bytes. Left to guess, Qt loads every image
// plugin it has before it tries its own readers (a few milliseconds at each start), even for
// a file named *.BMP.
QByteArray BuiltInFormat(QFile& file)
{
    const QByteArray head = file.peek(8);
    if (head.startsWith("BM")) return "bmp";
    if (head.startsWith("\x89PNG\r\n\x1a\n")) return "png";
    return {};
}

QImage ReadPicture(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray format = BuiltInFormat(file);
    QImageReader reader(&file, format);
    // A file that only looks like a BMP or PNG is still read by whatever can read it.
    reader.setAutoDetectImageFormat(format.isEmpty());
    QImage picture = reader.read();
    if (picture.isNull() && !format.isEmpty()) {
        file.seek(0);
        QImageReader any(&file);
        picture = any.read();
    }
    return picture;
}

}  // namespace

void ShowPictureFile(QLabel* box, const std::string& file)
{
    if (file.empty()) {
        box->clear();
        return;
    }
    // Only a plain file: loading a pipe or a device named as a picture would never end.
    const QString name = QString::fromStdString(file);
    if (!QFileInfo(name).isFile()) return;
    const QImage picture = ReadPicture(name);
    if (picture.isNull()) return;
    box->setPixmap(QPixmap::fromImage(picture).scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
