// The configuration reader. The input first runs as a file through SplitFields and
// ApplyConfigLine; then it is read as choices that make a configuration of known lines
// (each of the thirteen keys, unknown keys, a key twice, commas after the value), and every
// slot must hold the value of the last line with its key, cut at its first comma.
#include <algorithm>
#include <array>
#include <string_view>

#include "core/configuration.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr std::string_view kKeys[] = {"名前　　", "基本会話", "学習会話", "予定格納", "タイトル",
                                      "疲れた顔", "元気な顔", "不満な顔", "口パク　", "目パチ　",
                                      "笑った顔", "花を背負", "眠そう　"};
constexpr size_t kKeyCount = std::size(kKeys);

std::array<const std::string*, kKeyCount> Slots(const ConfigValues& c)
{
    return {&c.CharacterName,
            &c.WordFileName,
            &c.LearnedFileName,
            &c.ScheduleFileName,
            &c.FaceFiles[kFaceTitle],
            &c.FaceFiles[kFaceTired],
            &c.FaceFiles[kFaceCheerful],
            &c.FaceFiles[kFaceDispleased],
            &c.FaceFiles[kFaceMouthOpen],
            &c.FaceFiles[kFaceBlinking],
            &c.FaceFiles[kFaceLaughing],
            &c.FaceFiles[kFaceFlowers],
            &c.FaceFiles[kFaceSleepy]};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        ConfigValues config;
        for (const std::string& line : DecodedLines(AsBytes(data, size)))
            ApplyConfigLine(config, SplitFields(line));
    }

    FuzzChoices choices(AsBytes(data, size));
    ConfigValues config;
    std::array<std::string, kKeyCount> expected;
    while (!choices.Empty()) {
        const unsigned pick = choices.Below(kKeyCount + 3);
        if (pick >= kKeyCount) {
            // Not one of the keys (also a key with a blank too many, or no colon at all).
            const std::string key = pick == kKeyCount ? choices.Text(4, {"："})
                                    : pick == kKeyCount + 1
                                        ? std::string(kKeys[choices.Below(kKeyCount)]) + " "
                                        : std::string();
            const std::string line = key + (pick == kKeyCount + 2 ? "" : "：") + choices.Text(12);
            const ConfigValues before = config;
            const Fields fields = SplitFields(line);
            const bool known = ApplyConfigLine(config, fields);
            // A line without a colon may still begin with a key and a comma.
            FuzzCheck(known == (std::find(std::begin(kKeys), std::end(kKeys), fields[0]) != std::end(kKeys)),
                      "only the thirteen keys are known");
            if (!known)
                for (size_t k = 0; k < kKeyCount; ++k)
                    FuzzCheck(*Slots(config)[k] == *Slots(before)[k], "an unknown key changes nothing");
            else
                expected[std::find(std::begin(kKeys), std::end(kKeys), fields[0]) - std::begin(kKeys)] =
                    fields[1];
            continue;
        }
        const std::string value = choices.Text(12, {","});
        const std::string extra = choices.Below(4) == 0 ? "," + choices.Text(8) : "";
        FuzzCheck(ApplyConfigLine(config, SplitFields(std::string(kKeys[pick]) + "：" + value + extra)),
                  "each of the thirteen keys is known");
        expected[pick] = value;
    }
    for (size_t k = 0; k < kKeyCount; ++k)
        FuzzCheck(*Slots(config)[k] == expected[k], "a slot holds the value of the last line with its key");
    return 0;
}
