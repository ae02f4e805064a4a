/*
 * Stores one configuration line at a time in a ConfigValues, finding the member to fill in a table
 * of keys and pointers.
 */
#include "core/configuration.h"

#include <string_view>
#include <utility>

bool ApplyConfigLine(ConfigValues& config, const Fields& fields)
{
    const std::string& key = fields[0];
    const std::string& value = fields[1];
    // Keys must match exactly, so the full-width blanks that pad shorter names to four characters
    // are part of the key.
    const std::pair<std::string_view, std::string*> slots[] = {
        {"名前　　", &config.CharacterName},
        {"基本会話", &config.WordFileName},
        {"学習会話", &config.LearnedFileName},
        {"予定格納", &config.ScheduleFileName},
        {"タイトル", &config.FaceFiles[kFaceTitle]},
        {"疲れた顔", &config.FaceFiles[kFaceTired]},
        {"元気な顔", &config.FaceFiles[kFaceCheerful]},
        {"不満な顔", &config.FaceFiles[kFaceDispleased]},
        {"口パク　", &config.FaceFiles[kFaceMouthOpen]},
        {"目パチ　", &config.FaceFiles[kFaceBlinking]},
        {"笑った顔", &config.FaceFiles[kFaceLaughing]},
        {"花を背負", &config.FaceFiles[kFaceFlowers]},
        {"眠そう　", &config.FaceFiles[kFaceSleepy]},
    };
    for (const auto& [name, slot] : slots) {
        // A key that comes again overwrites its earlier value; an unknown one changes nothing.
        if (key == name) {
            *slot = value;
            return true;
        }
    }
    return false;
}
