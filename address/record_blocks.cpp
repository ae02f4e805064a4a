#include "address/record_blocks.h"

bool RecordBlocks::Next()
{
    if (failed_) return false;
    count_ = file_.ReadRecords(next_, kBlockRecords, bytes_);
    if (count_ < 0) {
        failed_ = true;
        count_ = 0;
        return false;
    }
    first_ = next_;
    next_ += count_;
    return count_ > 0;
}
