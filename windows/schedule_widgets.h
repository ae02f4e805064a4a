#pragma once

#include <QLineEdit>
#include <QString>
#include <string>

// Gives a control its name (and, for an element of a control array, its index).
template <typename T>
T* Named(T* widget, const char* name, int index = -1)
{
    widget->setObjectName(name);
    if (index >= 0) widget->setProperty("index", index);
    return widget;
}

inline std::string TextOf(const QLineEdit* box)
{
    return box->text().toStdString();
}
inline QString ToQt(const std::string& text)
{
    return QString::fromStdString(text);
}
