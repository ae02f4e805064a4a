#pragma once

#include <string>

#include "address/address_record.h"

// The benchmarks' sample files, made once per size in a folder:
// JYUSHO-N.DAT (N address records; one name in ten thousand is kRareName),
// ALL-N.CSV (their CSV in CP932), ALL-N-UTF8.CSV (the same in UTF-8 without a byte order mark,
// as spreadsheets and Linux tools write it) and SCHED-N.SCH (a schedule file of N lines in random order).
inline constexpr char kRareName[] = "鈴木花子";
inline constexpr char kNobody[] = "該当者なし";

// The fields of the sample's record i (from 0).
AddressFields SampleFields(int i);

// The bytes of a schedule file of count lines: the appointment marker, 70% appointments (every
// fifth a range), the X-day marker and X-days, with Japanese content, in random order.
std::string ScheduleSampleBytes(int count);

// Writes the files of count records into folder; 0 when done.
int MakeSamples(int count, const std::string& folder);
