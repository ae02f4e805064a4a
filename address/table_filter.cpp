/*
 * Chooses records by comparing CP932 bytes: FromTexts converts the typed text and mark values
 * once, and Accepts then tests each record as stored. Marks are compared without the blanks at
 * either end, so a blank mark counts as empty. Text or a mark value that CP932 cannot hold sets
 * impossible, and the filter then accepts nothing.
 */
#include "address/table_filter.h"

#include "address/address_record.h"
#include "address/address_search.h"
#include "core/cp932.h"
#include "core/text.h"

namespace {

constexpr AddressField kMarkFields[] = {AddressField::CardMark1, AddressField::CardMark2,
                                        AddressField::CardMark3};

std::string_view MarkOf(std::string_view record, AddressField field)
{
    for (const FieldSlot& slot : FieldSlots())
        if (slot.field == field) return record.substr(static_cast<size_t>(slot.offset), 1);
    // A field without a slot gives an empty mark, which passes Empty and fails NotEmpty.
    return {};
}

std::string_view WithoutBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

bool MarkTest::Passes(std::string_view mark) const
{
    mark = WithoutBlanks(mark);
    switch (kind) {
        case Kind::Any:
            return true;
        case Kind::Empty:
            return mark.empty();
        case Kind::NotEmpty:
            return !mark.empty();
        case Kind::Is:
            // A value of blanks only makes Is act as Empty, and IsNot as NotEmpty.
            return mark == WithoutBlanks(value);
        case Kind::IsNot:
            return mark != WithoutBlanks(value);
    }
    return true;
}

TableFilter TableFilter::FromTexts(const std::string& text, std::array<MarkTest, 3> marks)
{
    TableFilter filter;
    filter.impossible = !CanEncodeCp932(text);
    filter.text = EncodeCp932(TrimBlanks(text));
    for (MarkTest& test : marks) {
        filter.impossible = filter.impossible || !CanEncodeCp932(test.value);
        test.value = EncodeCp932(test.value);
    }
    filter.marks = std::move(marks);
    return filter;
}

bool TableFilter::Accepts(std::string_view record) const
{
    // The size is tested before MarkOf runs, since substr throws when a slot's offset lies past
    // the end.
    if (impossible || record.size() < static_cast<size_t>(kRecordSize) || !IsLive(record)) return false;
    for (int i = 0; i < 3; ++i)
        if (marks[i].kind != MarkTest::Kind::Any && !marks[i].Passes(MarkOf(record, kMarkFields[i])))
            return false;
    return text.empty() || RecordHoldsText(record, text);
}
