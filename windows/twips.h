#pragma once

#include <QRect>

// Window layouts are given in twips; 15 twips make one pixel.
constexpr int Twips(int twips)
{
    return twips / 15;
}

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}
