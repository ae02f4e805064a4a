#pragma once

#include <string>

// The main window's slots that the logic writes: the speech box Text1, the voice name
// Text2, the face Picture1, the title Picture2, the name Label1, the mood Label3 and the
// talk button's caption. The main window implements it; tests record it.
class Stage {
public:
    virtual ~Stage() = default;
    virtual void SetSpeech(const std::string& text) = 0;
    virtual std::string Speech() const = 0;
    virtual void SetVoiceName(const std::string& file) = 0;
    // An empty name clears the picture; a file that cannot be loaded keeps the old one.
    virtual void ShowFace(const std::string& file) = 0;
    virtual void ShowTitle(const std::string& file) = 0;
    virtual void SetCharacterName(const std::string& name) = 0;
    virtual void SetMoodText(const std::string& text) = 0;
    virtual void SetTalkCaption(const std::string& caption) = 0;
    // Paints what was written so far, so a text is visible while its voice plays.
    virtual void Repaint() = 0;
};
