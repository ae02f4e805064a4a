#pragma once

#include "platform/clipboard.h"

// The desktop's clipboard.
class QtClipboard : public Clipboard {
public:
    void Clear() override;
    void SetText(const std::string& text) override;
    std::string Text() const override;
};
