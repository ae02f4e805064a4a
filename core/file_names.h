#pragma once

#include <cstddef>

// The fixed names of the files the program reads and writes in its working directory.
// Files whose names the configuration gives (word file, learned pairs, schedule) are not here.

inline constexpr const char* kDefaultConfigFileName = "TOMOKA.CFG";
inline constexpr const char* kPositionFileName = "TOMOKA.POS";      // the configuration in use
inline constexpr const char* kSavedLearnedFileName = "TOMOKA.USR";  // learned pairs, written at exit
inline constexpr const char* kHolidaysFileName = "TOMOKA.HDY";
inline constexpr const char* kSenderFileName = "TOMOKA.ADR";
inline constexpr const char* kFormatsFileName = "TOMOKA.YOS";
inline constexpr const char* kLabelLayoutFileName = "TOMOKA.LAB";
inline constexpr const char* kPaperFileName = "TOMOKA.PAP";       // paper and address side of each format
inline constexpr const char* kLabelSheetFileName = "TOMOKA.LBS";  // label sheets in millimetres
inline constexpr const char* kArchiveFileName = "TOMOKA.OLD";
inline constexpr const char* kIdeaNotesFile = "TOMOKA.ADI";
inline constexpr const char* kAddressFileName = "JYUSHO.DAT";
inline constexpr const char* kAddressCsvFileName = "JYUSHO.CSV";  // CSV import, export and "出力"

// Help files, as the help viewer is asked for them.
inline constexpr const char* kMainHelpFile = "TOMOKA.HLP";
inline constexpr const char* kAddressHelpFile = "MEIBOROK.HLP";

// The program's own dot-files in the working directory. A temporary file of a rewrite is
// ".tomoka-<pid>-" and six of kTemporaryLetters; the note of an append in progress is
// ".tomoka-append-<pid>"; the folder lock is ".tomoka.lock".
inline constexpr const char* kOwnFilePrefix = ".tomoka";
inline constexpr const char* kTemporaryPrefix = ".tomoka-";
inline constexpr const char* kTemporaryLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr size_t kTemporarySuffixLength = 6;
inline constexpr const char* kAppendNotePrefix = ".tomoka-append-";
inline constexpr const char* kLockFileName = ".tomoka.lock";
