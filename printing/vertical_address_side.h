#pragma once

#include <string>
#include <vector>

#include "core/print_settings.h"
#include "platform/page_drawing.h"
#include "printing/address_to_print.h"

// Where the seven postal-code boxes of a card lie, in mm from the paper's top left corner.
struct PostalBoxes {
    double left[7];
    double top, width, height;
};
// The addressee's boxes printed on Japanese postcards and envelopes, for a paper this wide.
PostalBoxes AddresseeBoxes(double paperWidth);
// The sender's smaller boxes at the lower left.
PostalBoxes SenderBoxes(const PaperSize& paper);

// The digits of a postal code, at most seven, for its boxes (full-width digits count too).
std::string PostalDigits(const std::string& postalCode);

// The sender's postal code as plain digits after "〒" ("〒123-4567"); "" for no code.
std::string SenderCodeText(const std::string& postalCode);

// The address side of a card in vertical writing: the addressee's postal code in the
// card's boxes, the address in up to three columns from the right, the name with its
// honorific centred and larger (a joint name in a column for each given name), and, when
// the format puts the sender on the front, the sender smaller at the lower left with its
// code as the format says; all moved by the format's fine adjustment. Numbers stand as the
// format sets them. One card of one record: a run of many cards calls it for each.
PageDrawing VerticalAddressSide(const AddressToPrint& address, const SenderAddress& sender,
                                const FormatPaper& format, int alternativeNameOption);
// The back of the sheet, for a format that puts the sender there: the sender's block as on
// the front, standing left of the centre line.
PageDrawing VerticalSenderBack(const SenderAddress& sender, const FormatPaper& format);
