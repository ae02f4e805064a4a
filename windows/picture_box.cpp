#include "windows/picture_box.h"

#include <QLabel>
#include <QPixmap>

void ShowPictureFile(QLabel* box, const std::string& file)
{
    if (file.empty()) {
        box->clear();
        return;
    }
    QPixmap picture;
    if (!picture.load(QString::fromStdString(file))) return;
    box->setPixmap(picture.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
