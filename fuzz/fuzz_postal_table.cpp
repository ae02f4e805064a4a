// The postal-code dictionary on a damaged or foreign table file, with a code and an address
// to look up: every lookup stays inside the file and answers codes of seven digits.
#include "address/postal_code_check.h"
#include "address/postal_code_text.h"
#include "address/postal_dictionary.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string_view> parts = SplitParts(AsBytes(data, size), 2);
    PutFile("postal_codes.bin", parts[0]);
    const std::string query = DecodeCp932(parts[1]);
    PostalDictionary dictionary("postal_codes.bin");
    std::vector<PostalTown> towns = dictionary.TownsOfAddress(query);
    const std::vector<PostalTown> byCode = dictionary.TownsOfCode(PostalCodeDigits(query).substr(0, 7));
    towns.insert(towns.end(), byCode.begin(), byCode.end());
    for (const PostalTown& town : towns) {
        FuzzCheck(town.code.size() == 7, "a code of seven digits");
        FuzzCheck(town.townStart <= town.address.size(), "the town inside the address");
    }
    PostalProposal proposal;
    if (ProposePostalCode(dictionary, query, query, proposal))
        FuzzCheck(SevenDigitCode(proposal.newCode).has_value(), "a proposal of seven digits");
    return 0;
}
