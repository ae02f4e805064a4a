#include "platform/qt/qt_text_printer.h"

struct QtTextPrinter::Job {};

QtTextPrinter::QtTextPrinter() = default;
QtTextPrinter::~QtTextPrinter() = default;
void QtTextPrinter::PrintLine(int, const std::string&) {}
void QtTextPrinter::PrintEmptyLine() {}
void QtTextPrinter::EndJob() {}
int QtTextPrinter::ShowPrintDialog()
{
    return 1;
}
