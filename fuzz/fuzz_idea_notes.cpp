// The idea notes reader on arbitrary bytes as "TOMOKA.ADI": every line is a note, saving
// keeps every non-empty one, and what was saved reads back as it was saved.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "notes/idea_notes_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PutFile(kIdeaNotesFile, AsBytes(data, size));
    const IdeaNotesRead read = ReadIdeaNotes();
    FuzzCheck(!read.unreadable, "a plain file is readable");
    FuzzCheck(read.notes == DecodedLines(AsBytes(data, size)), "one note per line");
    const auto nonEmpty = std::count_if(read.notes.begin(), read.notes.end(),
                                        [](const std::string& note) { return !note.empty(); });
    FuzzCheck(WriteIdeaNotes(read.notes).ok, "saving succeeds");
    const IdeaNotesRead saved = ReadIdeaNotes();
    FuzzCheck(static_cast<long>(saved.notes.size()) == nonEmpty, "saving keeps every non-empty note");
    FuzzCheck(WriteIdeaNotes(saved.notes).ok, "saving again succeeds");
    FuzzCheck(ReadIdeaNotes().notes == saved.notes, "saved notes read back unchanged");
    return 0;
}
