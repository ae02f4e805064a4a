// Converse on arbitrary typed lines with the demo character: the input's first bytes set
// the mood, the hour and the random draws, and each further line of it is typed in turn.
// While every line typed is valid UTF-8, so is the speech box, and what was learned saves and loads back
// unchanged.
#include <filesystem>
#include <memory>

#include "conversation/converse.h"
#include "conversation/start_up.h"
#include "core/cp932.h"
#include "core/learned_pairs.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/fake_world.h"

namespace {

// The demo character as StartUp reads it, once for the whole run.
const AppState& DemoCharacter()
{
    static const std::unique_ptr<AppState> state = [] {
        FuzzDirectory();
        const std::filesystem::path demo = std::filesystem::path(TOMOKA_SOURCE_DIR) / "data" / "demo";
        for (const char* name : {"TOMOKA.CFG", "WORDS.TXT", "TOMOKA.USR", "TOMOKA.HDY"})
            std::filesystem::copy_file(demo / name, name, std::filesystem::copy_options::overwrite_existing);
        auto world = std::make_unique<TestWorld>();
        StartUp(world->context);
        FuzzCheck(!world->state.words.silence.text.empty(), "the demo character's words are read");
        return std::make_unique<AppState>(world->state);
    }();
    return *state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) return 0;
    auto world = std::make_unique<TestWorld>();
    world->state = DemoCharacter();
    world->state.MoodPoints = data[0] - 28;
    world->clock.now.hour = data[1] % 24;
    for (const uint8_t draw : {data[2], data[3]}) world->random.sequence.push_back(draw / 256.0);
    world->random.last = data[3] / 256.0;

    bool valid = true, storable = true;
    std::string_view rest = AsBytes(data + 4, size - 4);
    for (;;) {
        const size_t end = rest.find('\n');
        const std::string line(rest.substr(0, end));
        valid = valid && IsValidUtf8(line);
        storable = storable && valid && CanEncodeCp932(line);
        Converse(world->context, line);
        if (valid) FuzzCheck(IsValidUtf8(world->stage.speech), "the speech box is valid UTF-8");
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }

    if (!storable) return 0;
    const LearnedPairs& learned = world->state.learned;
    FuzzCheck(SaveLearnedPairs(learned, "LEARNED.TXT").ok, "the learned pairs save");
    LearnedPairs loaded;
    FuzzCheck(LoadLearnedPairsFile(loaded, "LEARNED.TXT"), "the learned pairs load");
    FuzzCheck(LearnedLinesToSave(loaded) == LearnedLinesToSave(learned), "learned pairs load back unchanged");
    return 0;
}
