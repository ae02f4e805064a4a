#include "printing/name_rules.h"

#include <algorithm>

#include "core/text.h"

int FitLength(std::string_view text, int width)
{
    if (width <= 0) return 0;
    // Blanks among the first nine characters never end a line.
    constexpr int kFirstBreak = 10;
    int blank = FindChars(text, " ", kFirstBreak);
    const int wideBlank = FindChars(text, "　", kFirstBreak);
    if (wideBlank > 0 && (blank == 0 || blank > wideBlank)) blank = wideBlank;
    int length = blank - 1;
    if (length < 0 || length > width) length = width;
    if (ByteWidth(LeftChars(text, length)) <= width) return length;
    return CharCount(CutToWidth(text, width));
}

std::string AlternativeName(std::string_view name, int alternativeNameOption)
{
    const int open = FindChars(name, "(");
    if (open == 0) return TrimRightBlanks(name);
    if (alternativeNameOption != 1) return TrimRightBlanks(LeftChars(name, open - 1));
    std::string inside = MidChars(name, open + 1);
    const int close = FindChars(inside, ")");
    if (close > 0) inside = LeftChars(inside, close - 1);
    return TrimRightBlanks(inside);
}

std::string Honorific(std::string_view id)
{
    if (id == "0") return "";
    if (id == "9") return " 御中";
    if (id == "S") return " 先生";
    return " 様";
}

namespace {

constexpr std::string_view kWideBlank = "　";
constexpr std::string_view kNameSeparators[] = {"・", "･"};
// Between the people of a joint name written in one line.
constexpr std::string_view kBetweenPeople = "　";

// Without the half- and full-width blanks at either end.
std::string_view WithoutBlanks(std::string_view text)
{
    while (true) {
        if (text.starts_with(' '))
            text.remove_prefix(1);
        else if (text.starts_with(kWideBlank))
            text.remove_prefix(kWideBlank.size());
        else if (text.ends_with(' '))
            text.remove_suffix(1);
        else if (text.ends_with(kWideBlank))
            text.remove_suffix(kWideBlank.size());
        else
            return text;
    }
}

size_t FirstBlank(std::string_view text)
{
    return std::min(text.find(' '), text.find(kWideBlank));
}

std::vector<std::string> SplitGivens(std::string_view text)
{
    std::vector<std::string> givens;
    size_t start = 0;
    while (true) {
        size_t next = std::string_view::npos, length = 0;
        for (const std::string_view separator : kNameSeparators) {
            const size_t found = text.find(separator, start);
            if (found < next) {
                next = found;
                length = separator.size();
            }
        }
        givens.emplace_back(
            WithoutBlanks(text.substr(start, next == std::string_view::npos ? next : next - start)));
        if (next == std::string_view::npos) return givens;
        start = next + length;
    }
}

}  // namespace

std::optional<JointName> SplitJointName(std::string_view name)
{
    const std::string_view text = WithoutBlanks(name);
    const size_t blank = FirstBlank(text);
    if (blank == std::string_view::npos) return std::nullopt;
    JointName joint;
    joint.family = std::string(text.substr(0, blank));
    const std::string_view rest = WithoutBlanks(text.substr(blank));
    joint.blank = std::string(text.substr(blank, text.size() - blank - rest.size()));
    joint.givens = SplitGivens(rest);
    if (joint.givens.size() < 2) return std::nullopt;
    for (const std::string& given : joint.givens)
        if (given.empty()) return std::nullopt;
    return joint;
}

std::vector<std::string> NamePeople(std::string_view name, std::string_view honorific)
{
    const auto joint = SplitJointName(name);
    if (!joint) return {std::string(name) + std::string(honorific)};
    std::vector<std::string> people;
    for (const std::string& given : joint->givens)
        people.push_back((people.empty() ? joint->family + joint->blank : std::string()) + given +
                         std::string(honorific));
    return people;
}

std::string PeopleInOneLine(const std::vector<std::string>& people)
{
    std::string line;
    for (const std::string& person : people)
        line += (line.empty() ? "" : std::string(kBetweenPeople)) + person;
    return line;
}

std::string NameInOneLine(std::string_view name, std::string_view honorific)
{
    return PeopleInOneLine(NamePeople(name, honorific));
}

std::vector<std::string> NameLines(std::string_view name, std::string_view honorific)
{
    const auto joint = SplitJointName(name);
    if (!joint) return {std::string(name) + std::string(honorific)};
    int widest = 0;
    for (const std::string& given : joint->givens) widest = std::max(widest, ByteWidth(given));
    const std::string indent(static_cast<size_t>(ByteWidth(joint->family + joint->blank)), ' ');
    std::vector<std::string> lines;
    for (size_t i = 0; i < joint->givens.size(); ++i) {
        const std::string& given = joint->givens[i];
        const std::string padding(static_cast<size_t>(widest - ByteWidth(given)), ' ');
        lines.push_back((i == 0 ? joint->family + joint->blank : indent) + given + padding +
                        std::string(honorific));
    }
    return lines;
}
