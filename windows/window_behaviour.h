#pragma once

#include <QList>

class QAbstractButton;
class QAction;
class QWidget;

// Esc in the window does what its cancel or close button does, with that button's own
// rules (a question about unsaved edits, a save that may fail).
void CloseOnEscape(QWidget* window, QAbstractButton* closeButton);
void CloseOnEscape(QWidget* window, QAction* closeAction);

// From now on every window of the program opens fully on the screen of the main window.
// A window shown for the first time that belongs to the main window opens beside or below
// it (right, below, left, above: the first place where it fits on the screen), and where it
// fits nowhere, below the main window's inSight widgets (the speech box and the face), so
// the character's answer stays readable; a window that belongs to another window is
// centred over that one. Any window that would reach past the screen's edge, whatever its
// own geometry says, is moved (and, if it can be, shrunk) onto it. Lasts as long as the
// main window.
void KeepWindowsOnScreen(QWidget* mainWindow, const QList<const QWidget*>& inSight = {});

// Moves one window as KeepWindowsOnScreen does when the window is shown.
void PlaceOnScreen(QWidget* window, QWidget* mainWindow, const QList<const QWidget*>& inSight = {});
