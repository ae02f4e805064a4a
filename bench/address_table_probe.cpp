// One job of the address table as its own process, as the window runs it: "open" loads the
// table of every live record in reading order (what opening the window does), "sort" orders
// the table by the reading, descending (a click on its header).
// Prints the rows, so the work cannot be left out.
#include <cstdio>
#include <cstring>

#include "address/address_table.h"

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    AddressFile file;
    if (!file.Open(argv[2])) return 1;
    AddressTable table;
    if (std::strcmp(argv[1], "open") == 0) {
        if (!table.Load(file, {})) return 1;
    } else if (!table.Sort(file, TableColumn::Furigana, true)) {
        return 1;
    }
    std::printf("%d %d\n", table.RowCount(), table.RowCount() > 0 ? table.RecordAt(0) : 0);
    return 0;
}
