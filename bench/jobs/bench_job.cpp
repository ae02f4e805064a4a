// One batch job of the program's real code, run as a process of its own, so that a benchmark
// times it whole (start, loading, the work, the end) as it times the reference tool.
//   tomoka-bench-job make-address COUNT FOLDER   the sample files of COUNT records
//   tomoka-bench-job search DAT                  a search that finds nothing
//   tomoka-bench-job list DAT                    a list page with a name condition
//   tomoka-bench-job import CSV DAT              CSV import (the encoding told as the window tells it)
//   tomoka-bench-job export DAT CSV              CSV export
//   tomoka-bench-job make-vcard COUNT FOLDER     the sample vCard file of COUNT cards
//   tomoka-bench-job vcard-import VCF DAT        vCard import as the conversion window runs it
//   tomoka-bench-job schedule-load SCH           what the review window reads when it opens
//   tomoka-bench-job schedule-rewrite SCH        load, sort and rewrite the schedule file
// Exit status 0 when the job did its work, 1 when it failed, 2 for a wrong call. With
// TOMOKA_BENCH_PEAK set to a file name, the job writes the most memory it held (kB) there:
// a process's own high-water mark, which its parent cannot see (a child's usage figures start
// from the parent's size).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "address/address_book.h"
#include "address/address_file.h"
#include "address/address_list.h"
#include "address/address_search.h"
#include "address/csv_encoding.h"
#include "address/csv_export.h"
#include "address/csv_import.h"
#include "address/csv_line.h"
#include "address/vcard_exchange.h"
#include "bench/jobs/peak_report.h"
#include "bench/jobs/sample_data.h"
#include "core/cp932.h"
#include "core/line_file.h"
#include "schedule/schedule_file.h"
#include "schedule/schedule_review.h"
#include "tests/support/fake_world.h"

namespace {

int Search(const std::string& dat)
{
    AddressFile file;
    if (!file.Open(dat)) return 1;
    const SearchResult found = FindText(file, EncodeCp932(kNobody), 1);
    return found.status == SearchResult::NotFound ? 0 : 1;
}

int List(const std::string& dat)
{
    AddressFile file;
    if (!file.Open(dat)) return 1;
    const SelectionConditions conditions = SelectionConditions::FromTexts("", "", "", "", kRareName, "");
    std::int32_t current = 0;
    return FillListPage(file, conditions, current).lines.empty() ? 1 : 0;
}

int Import(const std::string& csv, const std::string& dat)
{
    RemoveFile(dat);
    AddressFile file;
    if (!file.Open(dat)) return 1;
    // As the conversion window does: the file's encoding is checked, then whether its values
    // fit their slots (the sample has the address book's own fifteen columns and no header, so
    // no layout; the encoding check finds the fit of a CP932 file in the same reading), then it
    // is read in the encoding found.
    const CsvEncodingCheck check = CheckCsvEncoding(csv);
    if (!check.opened || check.readFailed) return 1;
    const CsvEncoding encoding = check.looksUtf8 ? CsvEncoding::Utf8 : CsvEncoding::Cp932;
    const CsvFitCheck fit = CheckCsvFit(csv, encoding, nullptr, check);
    if (fit.readFailed || fit.withValues == 0) return 1;
    const BatchResult result = ImportCsv(file, csv, {}, encoding);
    return result.writeFailed || result.records == 0 ? 1 : 0;
}

int Export(const std::string& dat, const std::string& csv)
{
    RemoveFile(csv);
    AddressFile file;
    if (!file.Open(dat)) return 1;
    return ExportCsv(file, csv, kCsvQuoted).writeFailed ? 1 : 0;
}

int VcardImport(const std::string& vcf, const std::string& dat)
{
    RemoveFile(dat);
    AddressFile file;
    if (!file.Open(dat)) return 1;
    // The window's action itself, every question answered with OK.
    TestWorld world;
    AddressBook book(world.context, file);
    world.dialogs.answers.assign(8, DialogAnswer::Ok);
    ImportVcardFile(book, vcf);
    return file.RecordCount() > 0 ? 0 : 1;
}

int ScheduleLoad(const std::string& path)
{
    const ScheduleContent content = LoadSchedule(path);
    return content.appointments.empty() ? 1 : 0;
}

int ScheduleRewrite(const std::string& path)
{
    ScheduleReview review;
    review.Load(path);
    return review.Save(path) ? 0 : 1;
}

int Job(const std::vector<std::string>& args);

}  // namespace

int main(int argc, char** argv)
{
    MemoryAtStartKb();
    const int status = Job(std::vector<std::string>(argv + 1, argv + argc));
    ReportPeak();
    return status;
}

namespace {

int Job(const std::vector<std::string>& args)
{
    const std::string job = args.empty() ? "" : args[0];
    if (job == "make-address" && args.size() == 3) return MakeSamples(std::atoi(args[1].c_str()), args[2]);
    if (job == "search" && args.size() == 2) return Search(args[1]);
    if (job == "list" && args.size() == 2) return List(args[1]);
    if (job == "import" && args.size() == 3) return Import(args[1], args[2]);
    if (job == "export" && args.size() == 3) return Export(args[1], args[2]);
    if (job == "make-vcard" && args.size() == 3) return MakeVcardSample(std::atoi(args[1].c_str()), args[2]);
    if (job == "vcard-import" && args.size() == 3) return VcardImport(args[1], args[2]);
    if (job == "schedule-load" && args.size() == 2) return ScheduleLoad(args[1]);
    if (job == "schedule-rewrite" && args.size() == 2) return ScheduleRewrite(args[1]);
    std::fprintf(stderr, "usage: see the comment at the top of bench/jobs/bench_job.cpp\n");
    return 2;
}

}  // namespace
