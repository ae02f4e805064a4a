#pragma once

#include <string>
#include <string_view>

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
