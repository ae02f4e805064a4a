#include "notes/idea_notes_file.h"

#include <filesystem>

#include "core/line_file.h"
#include "core/text.h"

IdeaNotesRead ReadIdeaNotes(const std::string& path)
{
    IdeaNotesRead result;
    if (auto lines = ReadLines(path)) {
        result.notes = std::move(*lines);
    } else {
        // Not FileExists, which sees regular files only: anything at the path (a folder, a
        // pipe) makes the notes unreadable rather than missing, so that saving never
        // replaces what could not be read.
        std::error_code error;
        result.unreadable = std::filesystem::exists(path, error);
    }
    return result;
}

FileResult WriteIdeaNotes(const std::vector<std::string>& notes, const std::string& path)
{
    std::vector<std::string> lines;
    lines.reserve(notes.size());
    for (const std::string& note : notes)
        if (!note.empty()) lines.push_back(OneLineNote(note));
    return WriteLinesAtomic(path, lines);
}

std::string OneLineNote(std::string_view text)
{
    return ReplaceLineBreaks(text, " ");
}
