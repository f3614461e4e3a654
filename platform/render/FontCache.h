#pragma once
// Open fonts by pixel size and boldness; for the text code of this folder only.
#include <SDL_ttf.h>

namespace Platform {

// nullptr when the font file cannot be opened (reported once).
TTF_Font* GetFont(int px, bool bold);

}  // namespace Platform
