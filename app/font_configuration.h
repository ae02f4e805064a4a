#pragma once

#include <future>

// Reads the system's font configuration (fontconfig's files and caches: a few milliseconds)
// on a thread of its own while the application object and the rest of the start are made;
// Qt's font database then finds it loaded. Wait() before the first window: the first text
// measured would otherwise load the configuration a second time alongside.
class FontConfigurationPreload {
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

    void Wait();

private:
    std::future<void> loading_;
};
