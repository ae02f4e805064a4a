#pragma once

class QLineEdit;

// Lets the user type at most the given number of CP932 bytes into a box (a double-byte
// character counts two), as the fixed record slots hold them. Text set by the program is
// not cut.
void LimitTypedBytes(QLineEdit* box, int bytes);
// Cuts the box's text to the limit set by LimitTypedBytes (after a paste from a menu).
void ApplyByteLimit(QLineEdit* box);
