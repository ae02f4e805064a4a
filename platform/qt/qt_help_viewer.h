#pragma once

#include <QPointer>
#include <QString>
#include <string>

#include "platform/help_viewer.h"

class QTextBrowser;

// Hands a help file to the desktop when it has a viewer for that kind of file; otherwise
// shows the program's own help pages in one help window, reused for every request.
class QtHelpViewer : public HelpViewer {
public:
    QtHelpViewer();
    ~QtHelpViewer() override;
    QtHelpViewer(const QtHelpViewer&) = delete;
    QtHelpViewer& operator=(const QtHelpViewer&) = delete;

    void OpenIndex(const std::string& helpFile) override;

private:
    void ShowOwnHelp(const QString& page);
    QPointer<QTextBrowser> window_;
};
