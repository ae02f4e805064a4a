// The vCard import as its own process: appends the cards of the file named on the command
// line to JYUSHO.DAT of the current directory through the conversion window's action,
// answering every question with OK, and prints the most memory the import held above what
// the process held before it (kB).
#include <cstdio>
#include <fstream>
#include <string>

#include "address/address_book.h"
#include "address/address_file.h"
#include "address/vcard_exchange.h"
#include "bench/process_memory.h"
#include "tests/support/test_world.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    TestWorld world;
    AddressFile file;
    if (!file.Open("JYUSHO.DAT")) return 1;
    AddressBook book(world.context, file);
    world.dialogs.answers.assign(8, DialogAnswer::Ok);
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = ProcessStatusKb("VmRSS:");
    ImportVcardFile(book, argv[1]);
    std::printf("%.0f\n", ProcessStatusKb("VmHWM:") - before);
    return file.RecordCount() > 0 ? 0 : 1;
}
