#include "tests/support/fakes.h"

#include <cstdio>

void FakeClock::Set(const std::string& date, const std::string& time)
{
    std::sscanf(date.c_str(), "%d-%d-%d", &now.year, &now.month, &now.day);
    std::sscanf(time.c_str(), "%d:%d:%d", &now.hour, &now.minute, &now.second);
}

double FakeRandom::Next()
{
    if (!sequence.empty()) {
        last = sequence.front();
        sequence.pop_front();
    }
    return last;
}

DialogAnswer ScriptedDialogs::ShowMessageBox(const std::string& text, DialogButtons buttons,
                                             const std::string& title, DialogIcon icon)
{
    messages.push_back(Message{text, title, buttons, icon});
    if (!answers.empty()) {
        const DialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    const bool yesNo = buttons == DialogButtons::YesNo;
    if (UnscriptedHandler()) {
        UnscriptedHandler()("unscripted message box \"" + title + "\": " + text);
        return yesNo ? DialogAnswer::No : DialogAnswer::Cancel;
    }
    return yesNo ? DialogAnswer::Yes : DialogAnswer::Ok;
}

std::vector<std::string> ScriptedDialogs::Texts() const
{
    std::vector<std::string> texts;
    for (const Message& message : messages) texts.push_back(message.text);
    return texts;
}

std::function<void(const std::string&)>& ScriptedDialogs::UnscriptedHandler()
{
    static std::function<void(const std::string&)> handler;
    return handler;
}

std::string ScriptedDialogs::InputBox(const std::string& prompt, const std::string& title, const std::string&)
{
    prompts.push_back(prompt);
    if (inputs.empty()) {
        if (UnscriptedHandler()) UnscriptedHandler()("unscripted input box \"" + title + "\": " + prompt);
        return {};
    }
    std::string answer = inputs.front();
    inputs.pop_front();
    return answer;
}

void RecordingPrinter::PrintLine(int blanks, const std::string& text)
{
    current.push_back(std::string(static_cast<size_t>(blanks > 0 ? blanks : 0), ' ') + text);
}

void RecordingPrinter::EndJob()
{
    if (current.empty() && pagesInJob == 0) return;
    jobs.push_back(current);
    jobPapers.push_back(paper);
    current.clear();
    pagesInJob = 0;
}

void RecordingPrinter::PrintPage(const PageDrawing& page)
{
    pages.push_back(page);
    pagePapers.push_back(paper);
    ++pagesInJob;
}

void RecordingPrinter::Preview(const std::string& title, const std::function<void(TextPrinter&)>& print)
{
    RecordingPrinter shown;
    print(shown);
    shown.EndJob();
    previews.push_back({title, shown.jobs, shown.pages, shown.pagePapers});
}
