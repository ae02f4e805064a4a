// StartUp over fuzzed files in a private working directory: the input is split at
// "\n---\n" lines into the configuration file, the word file it should name "W.TXT",
// the learned pairs "U.TXT", "TOMOKA.HDY", "TOMOKA.YOS", "TOMOKA.LAB" and "TOMOKA.ADR"
// (an empty part leaves its file missing). The outside world is the tests' fakes. Starting
// reads and never writes: every file of the folder is as it was, and no file is added.
#include <map>
#include <memory>

#include "conversation/start_up.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/fake_world.h"

namespace {

std::map<std::string, std::string> FolderContents()
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(FuzzDirectory()))
        contents[entry.path().filename().string()] =
            ReadFileBytes(entry.path().string()).value_or("(unreadable)");
    return contents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* names[] = {"TOMOKA.CFG", "W.TXT",      "U.TXT",     "TOMOKA.HDY",
                           "TOMOKA.YOS", "TOMOKA.LAB", "TOMOKA.ADR"};
    const std::vector<std::string_view> parts = SplitParts(AsBytes(data, size), std::size(names));
    for (size_t i = 0; i < parts.size(); ++i) PutFile(names[i], parts[i]);
    auto world = std::make_unique<TestWorld>();
    // The first byte picks the time of day, so every greeting is reached.
    world->clock.now.hour = size > 0 ? data[0] % 24 : 12;
    const std::map<std::string, std::string> before = FolderContents();
    StartUp(world->context);
    FuzzCheck(FolderContents() == before, "starting changes no file of the folder");
    FuzzCheck(IsValidUtf8(world->stage.speech), "the speech box holds valid UTF-8");
    return 0;
}
