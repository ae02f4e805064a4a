#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How many characters of a text go on one line of the given width in columns: the line ends
// before the first blank at or after character 10 when the text before it fits, else as many
// characters as fit. A width of zero or less gives 0. The result may exceed the length of a
// short text.
int FitLength(std::string_view text, int width);

// The part of a name to print: before the first "(" (option 0) or inside "(...)" (option 1),
// trailing blanks removed.
std::string AlternativeName(std::string_view name, int alternativeNameOption);

// The suffix after the printed name, chosen by the record's ID.
std::string Honorific(std::string_view id);

// A joint name (連名) as it is written: a family name, a blank, and two or more given names
// separated by "・" ("鈴木　一郎・恵子"). Each given name is printed with its own honorific.
struct JointName {
    std::string family;
    std::string blank;  // between the family name and the first given name, as written
    std::vector<std::string> givens;
};
std::optional<JointName> SplitJointName(std::string_view name);

// The people a printed name stands for, each with the honorific: "鈴木　一郎 様", "恵子 様" for
// a joint name, the name and the honorific for any other.
std::vector<std::string> NamePeople(std::string_view name, std::string_view honorific);
// The people in one line, a full-width blank between them ("鈴木　一郎 様　恵子 様").
std::string PeopleInOneLine(const std::vector<std::string>& people);
std::string NameInOneLine(std::string_view name, std::string_view honorific);
// The same in lines of fixed-pitch text: a joint name has a line for each given name, each
// under the first and with the honorifics in one column.
std::vector<std::string> NameLines(std::string_view name, std::string_view honorific);
