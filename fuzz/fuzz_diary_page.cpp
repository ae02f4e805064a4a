// The diary reader on arbitrary bytes as one page; the input's first line also goes through
// the page-name rules. A page saved reads back as it was saved.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "notes/diary_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = AsBytes(data, size);
    const std::string_view firstLine = bytes.substr(0, bytes.find('\n'));
    const std::string name = DiaryFileName(firstLine, firstLine, StepDateBox(firstLine, 12));
    if (DiaryNameProblem(name).empty())
        FuzzCheck(name.find('/') == std::string::npos && name != "." && name != "..",
                  "a page name stays here");

    constexpr const char* kPage = "19991225.NIK";
    PutFile(kPage, bytes, false);
    const DiaryLoad load = ReadDiaryPage(kPage);
    FuzzCheck(load.status == DiaryLoadStatus::Loaded, "a page loads");
    FuzzCheck(IsValidUtf8(load.text) && load.text.find('\r') == std::string::npos,
              "the page is UTF-8 with LF line breaks");
    FuzzCheck(WriteDiaryPage(kPage, load.text).ok, "saving the page succeeds");
    const DiaryLoad saved = ReadDiaryPage(kPage);
    FuzzCheck(std::count(saved.text.begin(), saved.text.end(), '\n') ==
                  std::count(load.text.begin(), load.text.end(), '\n'),
              "saving keeps every line");
    FuzzCheck(WriteDiaryPage(kPage, saved.text).ok, "saving again succeeds");
    FuzzCheck(ReadDiaryPage(kPage).text == saved.text, "a saved page reads back unchanged");
    return 0;
}
