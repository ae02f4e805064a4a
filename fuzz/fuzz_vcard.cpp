// ParseVcards on arbitrary bytes, and back: the card BuildVcard makes of each address read
// reads back as the same address, with nothing reported lost that was not lost before. The
// same bytes read from a file in small pieces, parsed ahead on other threads, give the same
// cards.
#include "address/vcard.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<VcardContact> contacts = ParseVcards(AsBytes(data, size));
    for (const VcardContact& contact : contacts) {
        const std::vector<VcardContact> back = ParseVcards(BuildVcard(contact.fields));
        FuzzCheck(back.size() == 1, "a built card reads back as one card");
        FuzzCheck(back[0].fields == contact.fields, "a built card reads back as the same address");
        FuzzCheck(back[0].notHeld.size() <= contact.notHeld.size(), "a built card loses nothing new");
    }
    PutFile("CARDS.VCF", AsBytes(data, size), false);
    std::vector<VcardContact> read;
    const VcardFileReading pieces{size > 0 ? 1 + data[0] % 64u : 1, 2, {}};
    const VcardFileRead result = ReadVcardFile(
        "CARDS.VCF",
        [&read](VcardContact&& contact) {
            read.push_back(std::move(contact));
            return true;
        },
        true, pieces);
    FuzzCheck(result == VcardFileRead::Done, "a file read in pieces is read to its end");
    FuzzCheck(read.size() == contacts.size(), "a file read in pieces gives as many cards");
    for (size_t i = 0; i < read.size() && i < contacts.size(); ++i) {
        FuzzCheck(read[i].fields == contacts[i].fields, "a file read in pieces gives the same addresses");
        FuzzCheck(read[i].notHeld == contacts[i].notHeld, "a file read in pieces lists the same losses");
    }
    return 0;
}
