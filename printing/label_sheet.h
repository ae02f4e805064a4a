#pragma once

#include "core/context.h"
#include "printing/address_to_print.h"

// Address labels on label sheets. A row of labels is composed side by side in the six line
// buffers of the label-sheet state and printed when it is full; the print job (the sheet)
// ends after RowsPerSheet rows or at FlushLabels.

// Sets each line buffer to PaperWidth - SheetLeftColumns - 1 blanks (none when that is not
// positive).
void ResetLabelBuffers(Context& context);

// Places the address in the next label position of the current row and prints the row when
// it is full. An address without a name takes no position.
void AddLabel(Context& context, const AddressToPrint& address);

// Prints the six line buffers as one row of labels, then resets them; ends the job when the
// sheet has all its rows.
void PrintLabelRow(Context& context);

// Prints a row that still has labels waiting and ends the job if rows were printed.
void FlushLabels(Context& context);
