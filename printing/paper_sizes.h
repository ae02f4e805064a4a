#pragma once

#include <string>
#include <vector>

#include "core/paper_settings.h"
#include "platform/page_drawing.h"

enum class PaperKind { Sheet, Postcard, Envelope };

// The papers offered by name: Japanese postcards and envelopes and the A and B sizes.
struct NamedPaper {
    std::string name;
    PaperSize size;
    PaperKind kind = PaperKind::Sheet;
};
const std::vector<NamedPaper>& CommonPapers();
// The index of the named paper of this size, or -1 for a size of one's own.
int FindPaper(const PaperSize& size);
// The kind of the named paper of this size, either way up; a size of one's own is a sheet.
PaperKind KindOfPaper(const PaperSize& size);

// What a format's Automatic choices come to on its paper: the sender's postal code as plain
// digits on a postcard (which has no boxes for it), else in boxes; the sender on the back of
// an envelope, else on the front.
SenderCode SenderCodeOf(const FormatPaper& format);
SenderSide SenderSideOf(const FormatPaper& format);
