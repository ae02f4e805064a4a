#include "printing/paper_sizes.h"

#include <cmath>

namespace {

bool SameSize(const PaperSize& a, const PaperSize& b)
{
    return std::abs(a.width - b.width) < 0.05 && std::abs(a.height - b.height) < 0.05;
}

}  // namespace

const std::vector<NamedPaper>& CommonPapers()
{
    using enum PaperKind;
    static const std::vector<NamedPaper> papers = {
        {"A4 210×297", {210, 297}},
        {"はがき 100×148", {100, 148}, Postcard},
        {"往復はがき 200×148", {200, 148}, Postcard},
        {"長形3号 120×235", {120, 235}, Envelope},
        {"長形4号 90×205", {90, 205}, Envelope},
        {"角形2号 240×332", {240, 332}, Envelope},
        {"洋形2号 114×162", {114, 162}, Envelope},
        {"洋形4号 105×235", {105, 235}, Envelope},
        {"A5 148×210", {148, 210}},
        {"B5 182×257", {182, 257}},
        {"A6 105×148", {105, 148}},
    };
    return papers;
}

int FindPaper(const PaperSize& size)
{
    const std::vector<NamedPaper>& papers = CommonPapers();
    for (size_t i = 0; i < papers.size(); ++i)
        if (SameSize(papers[i].size, size)) return static_cast<int>(i);
    return -1;
}

PaperKind KindOfPaper(const PaperSize& size)
{
    for (const NamedPaper& paper : CommonPapers())
        if (SameSize(paper.size, size) || SameSize(paper.size, {size.height, size.width})) return paper.kind;
    return PaperKind::Sheet;
}

SenderCode SenderCodeOf(const FormatPaper& format)
{
    if (format.senderCode != SenderCode::Automatic) return format.senderCode;
    return KindOfPaper(format.paper) == PaperKind::Postcard ? SenderCode::Digits : SenderCode::Boxes;
}

SenderSide SenderSideOf(const FormatPaper& format)
{
    if (format.senderSide != SenderSide::Automatic) return format.senderSide;
    return KindOfPaper(format.paper) == PaperKind::Envelope ? SenderSide::Back : SenderSide::Front;
}
