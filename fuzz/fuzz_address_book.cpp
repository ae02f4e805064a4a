// Address-book navigation over arbitrary JYUSHO.DAT bytes: the input is split at "\n---\n"
// into the address file and a list of commands, one byte each ("▽", "△", a jump to a typed
// number, a search with "next" answered No). Whatever the bytes, the book shows a live record
// or empty boxes, its record number stays inside the file, and navigating writes nothing.
#include <memory>

#include "address/address_book.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/fake_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string_view> parts = SplitParts(AsBytes(data, size), 2);
    PutFile("JYUSHO.DAT", parts[0], false);
    auto world = std::make_unique<TestWorld>();
    AddressFile file;
    FuzzCheck(file.Open("JYUSHO.DAT").ok, "the address file opens");
    AddressBook book(world->context, file);
    const std::int32_t count = file.RecordCount();
    std::string_view commands = parts[1].substr(0, 64);
    while (!commands.empty()) {
        const auto command = static_cast<unsigned char>(commands[0]);
        commands.remove_prefix(1);
        switch (command % 4) {
            case 0:
                book.Next();
                break;
            case 1:
                book.Previous();
                break;
            case 2:
                book.numberText = std::to_string(static_cast<int>(command) - 64);
                book.Jump();
                break;
            default:
                world->dialogs.inputs = {std::string(1, static_cast<char>('A' + command % 26))};
                world->dialogs.answers = {DialogAnswer::No};
                book.Search();
                break;
        }
        // A typed number stays as typed only where no record can be shown for it; otherwise the
        // number is a record of the file or the place of a new one after the last.
        const std::int32_t current = world->state.CurrentRecordNo;
        FuzzCheck(current >= -64 && current <= std::max(count + 1, 191), "the record number stays in range");
        for (const std::string& value : book.fields.values)
            FuzzCheck(IsValidUtf8(value), "the boxes hold UTF-8");
        if (book.BoxesShowCurrent() && current >= 1 && current <= count) {
            const auto record = file.ReadRecord(current);
            FuzzCheck(record && IsLive(*record) && DecodeRecord(*record).values == book.fields.values,
                      "the boxes show the live record of the number");
        }
    }
    file.Close();
    const auto bytes = ReadFileBytes("JYUSHO.DAT");
    FuzzCheck(bytes && *bytes == parts[0], "navigating writes nothing");
    return 0;
}
