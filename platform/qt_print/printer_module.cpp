// The entry of the module tomoka-printer, which the program loads the first time it prints
// (platform/qt/lazy_text_printer.h).
#include "platform/qt_print/qt_text_printer.h"

extern "C" __attribute__((visibility("default"))) TextPrinter* TomokaMakeTextPrinter()
{
    return new QtTextPrinter;
}
