#pragma once

#include <string>

class QLabel;

// Shows a picture file in a picture box, scaled to fit it. An empty name clears the box; a
// file that cannot be loaded as a picture leaves the old picture.
void ShowPictureFile(QLabel* box, const std::string& file);
