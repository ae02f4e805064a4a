#pragma once

#include <array>
#include <string>

#include "core/fields.h"

// The values one character's configuration file gives. FaceFiles is indexed 1 to 9
// (entry 0 is unused): 1 tired, 2 cheerful, 3 displeased, 4 mouth open, 5 eyes blinking,
// 6 laughing, 7 flowers, 8 sleepy, 9 title picture.
struct ConfigValues {
    std::string CharacterName;
    std::string WordFileName;     // working value of one StartUp run
    std::string LearnedFileName;  // working value of one StartUp run
    std::string ScheduleFileName;
    std::array<std::string, 10> FaceFiles;
};

enum FaceIndex {
    kFaceTired = 1,
    kFaceCheerful = 2,
    kFaceDispleased = 3,
    kFaceMouthOpen = 4,
    kFaceBlinking = 5,
    kFaceLaughing = 6,
    kFaceFlowers = 7,
    kFaceSleepy = 8,
    kFaceTitle = 9,
};

// Stores field 1 under the key of field 0 when it is one of the thirteen keys; returns
// whether the key was known.
bool ApplyConfigLine(ConfigValues& config, const Fields& fields);
