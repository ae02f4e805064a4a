#include "platform/qt/qt_help_viewer.h"

void QtHelpViewer::OpenIndex(const std::string&) {}
