#pragma once

#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QWidget>
#include <string>

// What every window needs between Qt and the program's logic: the twips of the layouts,
// texts between UTF-8 and QString, control names, and bringing a window to the front.

// Window layouts are given in twips; 15 twips make one pixel.
constexpr int kTwipsPerPixel = 15;

// Pixels of a length in twips.
constexpr int Twips(int twips)
{
    return twips / kTwipsPerPixel;
}
// Twips of a length in pixels.
constexpr int PixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}
// The pixels a control takes along one side of a resized window: the window's length less
// lessTwips once the window is longer than aboveTwips, else the control keeps its current.
inline int FollowWindow(int windowPixels, int aboveTwips, int lessTwips, int current)
{
    const int twips = PixelsToTwips(windowPixels);
    return twips > aboveTwips ? Twips(twips > lessTwips ? twips - lessTwips : 0) : current;
}

// The program holds its texts as UTF-8 std::string.
inline QString ToQt(const std::string& text)
{
    return QString::fromStdString(text);
}
inline std::string FromQt(const QString& text)
{
    return text.toStdString();
}
inline std::string TextOf(const QLineEdit* box)
{
    return FromQt(box->text());
}

// Gives a control its name (and, for an element of a control array, its index).
template <typename T>
T* Named(T* widget, const char* name, int index = -1)
{
    widget->setObjectName(name);
    if (index >= 0) widget->setProperty("index", index);
    return widget;
}

// Shows a window (or leaves it shown) and brings it to the front with the keyboard focus.
inline void BringForward(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
