#include "address/card_mark_carry_over.h"

#include "address/record_blocks.h"

BatchResult CarryOverCardMarks(AddressFile& file, const ProgressFunction& progress)
{
    BatchResult result;
    ProgressThrottle report(progress);
    RecordBlocks blocks(file, 1);
    while (blocks.Next()) {
        int changed = 0;
        for (int i = 0; i < blocks.Count(); ++i) {
            char* record = blocks.Data() + static_cast<size_t>(i) * kRecordSize;
            if (!IsLive(blocks.Record(i))) continue;
            record[3] = record[2];
            record[2] = record[1];
            record[1] = ' ';
            ++changed;
            result.lastLive = static_cast<std::int32_t>(blocks.First() + i);
        }
        // Synced once at the end, not block by block.
        if (changed > 0 && !file.WriteRecords(blocks.First(), blocks.Bytes(), false)) {
            result.writeFailed = true;
            break;
        }
        result.records += changed;
        result.lastExamined = static_cast<std::int32_t>(blocks.First() + blocks.Count() - 1);
        if (!report(result.lastExamined)) {
            result.stopped = true;
            break;
        }
    }
    result.readFailed = blocks.Failed();
    if (result.records > 0 && !file.Sync()) result.writeFailed = true;
    return result;
}
