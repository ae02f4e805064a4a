#pragma once

#include <string>
#include <vector>

struct AppState;

// The files a character's configuration and words name for other uses: the word file, the
// learned-pairs file, the pictures and the voices. A schedule is never written into one.
std::vector<std::string> FilesInOtherUse(const AppState& state);

// The schedule file is named by the character's configuration, which people share. Besides
// staying inside the working directory, it must not be one of the program's other files:
// a schedule rewrite would sort and replace a configuration, the address file or the notes,
// an append would add lines to the word file, and the program's own dot-files (the lock,
// temporary files, notes of appends) are removed by the program. otherFiles are the names
// FilesInOtherUse gives. Returns why the name must not be written, or an empty text when it may.
std::string ScheduleFileProblem(const std::string& path, const std::vector<std::string>& otherFiles = {});
