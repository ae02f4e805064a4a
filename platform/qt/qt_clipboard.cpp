#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void QtClipboard::Clear()
{
    QGuiApplication::clipboard()->clear();
}

void QtClipboard::SetText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string QtClipboard::Text() const
{
    return QGuiApplication::clipboard()->text().toStdString();
}
