#include "core/input_fields.h"

#include "core/text.h"

namespace {
bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
}  // namespace

bool InputFields::AtEnd() const
{
    size_t i = position_;
    while (i < text_.size() && (IsBlank(text_[i]) || IsLineEnd(text_[i]))) ++i;
    return i >= text_.size();
}

bool InputFields::NextText(std::string& value)
{
    // Line ends before a value only separate values that were already read.
    while (position_ < text_.size() && (IsBlank(text_[position_]) || IsLineEnd(text_[position_])))
        ++position_;
    if (position_ >= text_.size()) return false;
    size_t end;
    if (text_[position_] == '"') {
        const size_t close = text_.find('"', position_ + 1);
        const size_t stop = close == std::string_view::npos ? text_.size() : close;
        value = std::string(text_.substr(position_ + 1, stop - position_ - 1));
        end = stop == text_.size() ? stop : stop + 1;
        while (end < text_.size() && text_[end] != ',' && !IsLineEnd(text_[end])) ++end;
    } else {
        end = position_;
        while (end < text_.size() && text_[end] != ',' && !IsLineEnd(text_[end])) ++end;
        value = TrimRightBlanks(text_.substr(position_, end - position_));
        while (!value.empty() && value.back() == '\t') value.pop_back();
    }
    position_ = end;
    if (position_ < text_.size()) {
        if (text_[position_] == ',') {
            ++position_;
        } else if (text_[position_] == '\r') {
            ++position_;
            if (position_ < text_.size() && text_[position_] == '\n') ++position_;
        } else {
            ++position_;
        }
    }
    return true;
}

bool InputFields::NextNumber(long long& value)
{
    std::string text;
    if (!NextText(text)) return false;
    value = ReadNumber(text);
    return true;
}
