#pragma once

#include <string>

// Opens a help file (for example "TOMOKA.HLP") at its index page.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void OpenIndex(const std::string& helpFile) = 0;
};
