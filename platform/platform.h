#pragma once

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/help_viewer.h"
#include "platform/random.h"
#include "platform/text_printer.h"
#include "platform/voice_player.h"

// The services of the outside world that the program's logic uses. main() wires the real
// ones; tests wire fakes.
struct Platform {
    Clock& clock;
    Random& random;
    VoicePlayer& voice;
    Dialogs& dialogs;
    Clipboard& clipboard;
    HelpViewer& help;
    TextPrinter& printer;
};
