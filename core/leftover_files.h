#pragma once

#include <string>

// What a save or an append killed halfway (a crash, a power cut) left in the working
// directory, handled at the start. The folder is anyone's to fill, so only names of the exact
// shape this program makes, plain files of this user whose writer has ended, are acted on.

// Deletes the temporary files of rewrites whose writer has ended, and takes back the appends
// their notes tell of (TakeBackAppend). Returns how many files were removed.
int RemoveStaleTemporaryFiles(const std::string& directory);

// The writer's pid when name is ".tomoka-<pid>-" and six of the letters a rewrite uses, or
// when prefix is kAppendNotePrefix, prefix and the pid; 0 otherwise.
long TemporaryFileWriter(const std::string& name);
long AppendNoteWriter(const std::string& name);
