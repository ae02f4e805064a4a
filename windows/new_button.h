#pragma once

#include <QPushButton>

// A push button named for its control. Enter in a dialog's boxes moves the focus along
// the box chain, so buttons never act as the dialog's default.
inline QPushButton* NewButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

inline QPushButton* NewButton(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    QPushButton* button = NewButton(parent, name, caption);
    button->setGeometry(geometry);
    return button;
}
