#pragma once

#include <string>

// A line printer: every line is a number of blanks followed by a text, laid out in a
// fixed-pitch font with one column per Shift-JIS byte. A job starts with its first line
// and ends with EndJob(); ending a job that has no lines does nothing.
class TextPrinter {
public:
    virtual ~TextPrinter() = default;
    virtual void PrintLine(int blanks, const std::string& text) = 0;
    virtual void PrintEmptyLine() = 0;
    virtual void EndJob() = 0;
    // Lets the user choose and set up the printer (pages from 1 to 1). Returns the number of
    // copies chosen, or 0 when the dialog was cancelled.
    virtual int ShowPrintDialog() = 0;
};
