#pragma once

#include "platform/platform.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/lazy_text_printer.h"
#include "platform/qt/qt_help_viewer.h"
#include "platform/qt/system_clock.h"
#include "platform/qt/system_random.h"

// The real services of the desktop. The voice player is the caller's, so a program that
// must stay silent (a start-up measurement) can pass its own.
struct DesktopServices {
    SystemClock clock;
    SystemRandom random;
    QtDialogs dialogs;
    QtClipboard clipboard;
    QtHelpViewer help;
    LazyTextPrinter printer;

    Platform With(VoicePlayer& voice)
    {
        return Platform{clock, random, voice, dialogs, clipboard, help, printer};
    }
};
