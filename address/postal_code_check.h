#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "address/address_file.h"
#include "address/postal_dictionary.h"
#include "address/progress.h"

// A record whose postal code the dictionary would change: the code is missing, has fewer
// than seven digits, or belongs to another town than the address.
struct PostalProposal {
    std::int32_t recordNo = 0;
    std::string oldCode;      // as stored, UTF-8
    std::string address;      // UTF-8
    std::string newCode;      // "100-0001"
    int otherCandidates = 0;  // further codes the address could have (the first is proposed)
};

struct PostalCheck {
    std::vector<PostalProposal> proposals;
    bool readFailed = false;
    bool stopped = false;
};

// The proposal for one record's code and address, if the code needs one. A seven-digit code
// the dictionary does not know (an office's own code) is left alone; of several codes of the
// address, the one that keeps the digits of an old shorter code ("100-01") is proposed.
bool ProposePostalCode(PostalDictionary& dictionary, const std::string& code, const std::string& address,
                       PostalProposal& proposal);

// Every live record of the file that needs a new code.
PostalCheck CheckPostalCodes(const AddressFile& file, PostalDictionary& dictionary,
                             const ProgressFunction& progress = {});

struct PostalRewrite {
    std::vector<std::int32_t> changed;  // the records rewritten
    bool writeFailed = false;           // the rewriting stopped at a failed write
};

// Writes the proposed codes into their records, each record whole in one write (neighbours
// may share one), the rest of each record unchanged; changed comes in ascending order. A
// record that no longer holds the code it was checked with is skipped.
PostalRewrite RewritePostalCodes(AddressFile& file, const std::vector<PostalProposal>& accepted);
