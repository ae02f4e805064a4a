#pragma once

#include <string>

#include "platform/help_viewer.h"

// Hands a help file to the desktop when it has a viewer for that kind of file; otherwise
// shows the program's own help pages in a help window.
class QtHelpViewer : public HelpViewer {
public:
    void OpenIndex(const std::string& helpFile) override;
};
