#pragma once

#include "core/context.h"
#include "printing/address_to_print.h"

// Prints one addressee with the sender's block on one sheet (a postcard, an envelope) in the
// current single-sheet format, and ends the print job. An address without a name prints
// nothing.
void PrintSingleSheet(Context& context, const AddressToPrint& address);
