/*
 * Compares stored postal codes with the dictionary and writes accepted corrections back.
 * CheckPostalCodes walks the file block by block and asks ProposePostalCode about each live
 * record, changing nothing; RewritePostalCodes then takes a list of proposals and puts the new
 * codes in. The file may change between the two calls, so a proposal carries its record number and
 * the old code, which is compared once more before the record is touched.
 */
#include "address/postal_code_check.h"

#include <algorithm>
#include <cstring>

#include "address/postal_code_text.h"
#include "address/record_blocks.h"
#include "core/cp932.h"

namespace {

std::string StoredField(std::string_view record, AddressField field)
{
    ContinuedValueStore joined;
    return DecodeCp932(RawFieldsOf(record, joined)[static_cast<int>(field)]);
}

// The code into its slot and the slot's continuation, padded with blanks.
void PutPostalCode(char* record, const std::string& code)
{
    const auto isPostal = [](const FieldSlot& s) { return s.field == AddressField::PostalCode; };
    const FieldSlot& slot = *std::find_if(FieldSlots().begin(), FieldSlots().end(), isPostal);
    const FieldSlot& more = *std::find_if(ContinuationSlots().begin(), ContinuationSlots().end(), isPostal);
    std::string padded = code;
    // Blanks fill both slots to their full widths, so nothing of a longer old code stays behind; a
    // code longer than both slots together is cut.
    padded.resize(static_cast<size_t>(slot.width + more.width), ' ');
    std::memcpy(record + slot.offset, padded.data(), static_cast<size_t>(slot.width));
    std::memcpy(record + more.offset, padded.data() + slot.width, static_cast<size_t>(more.width));
}

}  // namespace

// Returns false and leaves proposal untouched when there is nothing to propose: no address, an
// address that matches no town, a seven-digit code the dictionary does not know, or one that fits
// already.
bool ProposePostalCode(PostalDictionary& dictionary, const std::string& code, const std::string& address,
                       PostalProposal& proposal)
{
    if (address.empty()) return false;
    const std::string digits = PostalCodeDigits(code);
    std::vector<PostalTown> candidates = dictionary.TownsOfAddress(address);
    if (candidates.empty()) return false;
    if (digits.size() == 7) {
        const std::vector<PostalTown> towns = dictionary.TownsOfCode(digits);
        if (towns.empty()) return false;
        const std::string key = AddressKey(address);
        for (const PostalTown& town : towns) {
            // A code can cover several towns; one whose name begins the address is enough to keep
            // it.
            if (key.starts_with(town.address)) return false;
            // A town the dictionary writes otherwise (霞ヶ関, 霞が関) finds only its city: a code
            // of a town of that city is kept rather than replaced by the city's own.
            if (candidates.front().IsCityOnly() && key.starts_with(town.address.substr(0, town.townStart)))
                return false;
        }
    }
    // With "100-01" the digits are "10001": of the candidates 1000001 and 1000100 only the second
    // begins with them, so 100-0100 is proposed. When no candidate keeps the digits, the whole
    // list stays and its first is taken.
    if (!digits.empty() && digits.size() < 7) {
        std::vector<PostalTown> keeping;
        for (const PostalTown& town : candidates)
            if (town.code.starts_with(digits)) keeping.push_back(town);
        if (!keeping.empty()) candidates = std::move(keeping);
    }
    proposal.oldCode = code;
    proposal.address = address;
    proposal.newCode = FormatPostalCode(candidates.front().code);
    proposal.otherCandidates = static_cast<int>(candidates.size()) - 1;
    return true;
}

PostalCheck CheckPostalCodes(const AddressFile& file, PostalDictionary& dictionary,
                             const ProgressFunction& progress)
{
    PostalCheck check;
    ProgressThrottle report(progress);
    RecordBlocks blocks(file, 1);
    while (blocks.Next()) {
        for (int i = 0; i < blocks.Count(); ++i) {
            const std::string_view record = blocks.Record(i);
            if (!IsLive(record)) continue;
            PostalProposal proposal;
            if (!ProposePostalCode(dictionary, StoredField(record, AddressField::PostalCode),
                                   StoredField(record, AddressField::Address), proposal))
                continue;
            proposal.recordNo = static_cast<std::int32_t>(blocks.First() + i);
            check.proposals.push_back(std::move(proposal));
        }
        if (!report(blocks.First() + blocks.Count() - 1)) {
            // The proposals found up to here stay in the result.
            check.stopped = true;
            break;
        }
    }
    check.readFailed = blocks.Failed();
    return check;
}

PostalRewrite RewritePostalCodes(AddressFile& file, const std::vector<PostalProposal>& accepted)
{
    PostalRewrite rewrite;
    std::vector<const PostalProposal*> order;
    for (const PostalProposal& proposal : accepted) order.push_back(&proposal);
    std::sort(order.begin(), order.end(),
              [](const PostalProposal* a, const PostalProposal* b) { return a->recordNo < b->recordNo; });
    // With the list ascending, the first number speaks for the rest: one below 1 refuses the whole
    // list before anything is read or written.
    if (order.empty() || order.front()->recordNo < 1) return rewrite;

    // The file is read in blocks; the changed records of a block are written back, a run of
    // neighbours in one write, the records between them untouched.
    RecordBlocks blocks(file, order.front()->recordNo);
    size_t next = 0;
    std::vector<bool> changed;
    while (next < order.size() && !rewrite.writeFailed && blocks.Next()) {
        const std::int64_t first = blocks.First(), end = first + blocks.Count();
        changed.assign(static_cast<size_t>(blocks.Count()), false);
        for (; next < order.size() && order[next]->recordNo < end; ++next) {
            const PostalProposal& proposal = *order[next];
            const int i = static_cast<int>(proposal.recordNo - first);
            const std::string_view record = blocks.Record(i);
            // Compared with the block in memory, so a second proposal for the same record is held
            // against the code the first one has just put there.
            if (!IsLive(record) || StoredField(record, AddressField::PostalCode) != proposal.oldCode)
                continue;
            PutPostalCode(blocks.Data() + static_cast<size_t>(i) * kRecordSize,
                          EncodeCp932(proposal.newCode));
            changed[static_cast<size_t>(i)] = true;
        }
        for (int i = 0; i < blocks.Count() && !rewrite.writeFailed;) {
            if (!changed[static_cast<size_t>(i)]) {
                ++i;
                continue;
            }
            // Becomes one past the last changed neighbour: with records 2, 3 and 5 of a block
            // changed, the first write takes 2 and 3, the second 5 alone.
            int run = i;
            while (run < blocks.Count() && changed[static_cast<size_t>(run)]) ++run;
            const std::string_view bytes = blocks.Bytes().substr(static_cast<size_t>(i) * kRecordSize,
                                                                 static_cast<size_t>(run - i) * kRecordSize);
            // Synced once at the end, not run by run.
            if (!file.WriteRecords(first + i, bytes, false)) {
                // Runs written before this one stay listed in changed and are still synced below.
                rewrite.writeFailed = true;
                break;
            }
            for (; i < run; ++i) rewrite.changed.push_back(static_cast<std::int32_t>(first + i));
        }
    }
    // A failed sync counts as a failed write, although changed then still lists the records.
    if (!rewrite.changed.empty() && !file.Sync()) rewrite.writeFailed = true;
    return rewrite;
}
