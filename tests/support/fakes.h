#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/stage.h"
#include "platform/platform.h"

// Records every write to the main window's slots.
class FakeStage : public Stage {
public:
    void SetSpeech(const std::string& text) override
    {
        speech = text;
        speeches.push_back(text);
    }
    std::string Speech() const override { return speech; }
    void SetVoiceName(const std::string& file) override { voiceName = file; }
    void ShowFace(const std::string& file) override { faces.push_back(file); }
    void ShowTitle(const std::string& file) override { title = file; }
    void SetCharacterName(const std::string& name) override { characterName = name; }
    void SetMoodText(const std::string& text) override { moodText = text; }
    void SetTalkCaption(const std::string& caption) override { talkCaption = caption; }
    void Repaint() override { ++repaints; }

    std::string speech, voiceName, title, characterName, moodText, talkCaption;
    std::vector<std::string> speeches, faces;
    int repaints = 0;
};

class FakeClock : public Clock {
public:
    ClockReading Now() const override { return now; }
    // "YYYY-MM-DD" and "hh:mm:ss".
    void Set(const std::string& date, const std::string& time = "12:00:00");
    ClockReading now{1999, 12, 25, 12, 0, 0};
};

// Returns the given numbers in turn, then repeats the last one (0 when none were given).
class FakeRandom : public Random {
public:
    double Next() override;
    void Reseed() override { ++reseeds; }
    std::deque<double> sequence;
    double last = 0;
    int reseeds = 0;
};

class FakeVoicePlayer : public VoicePlayer {
public:
    void Play(const std::string& file) override { played.push_back(file); }
    std::vector<std::string> played;
};

// Answers message and input boxes from scripts; records what was asked. A box that no script
// answers is reported to the handler below (the test programs fail the running test with its
// text) and answered Cancel (or No, or ""); without a handler (fuzz targets, benchmarks) it is
// answered OK (or Yes, or "").
class ScriptedDialogs : public Dialogs {
public:
    struct Message {
        std::string text, title;
        DialogButtons buttons;
        DialogIcon icon;
    };
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;

    std::deque<DialogAnswer> answers;
    std::deque<std::string> inputs;
    std::vector<Message> messages;
    std::vector<std::string> prompts;
    // The texts of the message boxes shown so far, to compare as a whole.
    std::vector<std::string> Texts() const;

    // Gets a description of each box that no script answered.
    static std::function<void(const std::string&)>& UnscriptedHandler();

protected:
    DialogAnswer ShowMessageBox(const std::string& text, DialogButtons buttons, const std::string& title,
                                DialogIcon icon) override;
};

class FakeClipboard : public Clipboard {
public:
    void Clear() override { text.clear(); }
    void SetText(const std::string& t) override { text = t; }
    std::string Text() const override { return text; }
    std::string text;
};

class FakeHelpViewer : public HelpViewer {
public:
    void OpenIndex(const std::string& file) override { opened.push_back(file); }
    std::vector<std::string> opened;
};

// Records printed lines as text: a line of n blanks and a text is n blanks then the text;
// an empty line is ""; each ended job closes the current page list. Drawn pages are kept
// apart, each with the paper it was drawn on; a job of drawn pages only has no lines.
class RecordingPrinter : public TextPrinter {
public:
    void PrintLine(int blanks, const std::string& text) override;
    void PrintEmptyLine() override { current.emplace_back(); }
    void EndJob() override;
    int ShowPrintDialog() override { return dialogCopies; }
    void SetPaper(const PaperSize& size) override { paper = size; }
    void PrintPage(const PageDrawing& page) override;
    void Preview(const std::string& title, const std::function<void(TextPrinter&)>& print) override;
    // Recorded as a preview; answers previewPrints.
    bool PreviewBeforePrinting(const std::string& title,
                               const std::function<void(TextPrinter&)>& print) override
    {
        Preview(title, print);
        return previewPrints;
    }
    bool previewPrints = true;
    int holds = 0;  // Hold() less Release()
    void Hold() override { ++holds; }
    void Release() override { --holds; }

    std::vector<std::string> current;            // lines of the job in progress
    std::vector<std::vector<std::string>> jobs;  // ended jobs
    std::vector<PaperSize> jobPapers;            // the paper set when each job ended
    std::vector<PageDrawing> pages;              // every drawn page
    std::vector<PaperSize> pagePapers;           // the paper of each drawn page
    int pagesInJob = 0;
    PaperSize paper;
    int dialogCopies = 1;
    // Each preview: its title and the lines and pages it showed.
    struct ShownPreview {
        std::string title;
        std::vector<std::vector<std::string>> jobs;
        std::vector<PageDrawing> pages;
        std::vector<PaperSize> pagePapers;
    };
    std::vector<ShownPreview> previews;
};
