#pragma once
// Textures drawn at run time (a still picture of the screen behind the dialogs), known by a key
// like the image files, so every image and painter can show one. A texture lives until it is
// released; a key that was released draws as a missing picture.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace Platform {

class RenderTextures {
 public:
  // Takes the surface (ARGB8888) and answers its new key.
  static std::string Add(SDL_Surface* surface);
  // A picture painted by code: width x height pixels, row by row from the top, each 0xAARRGGBB.
  // Empty when the sizes do not match the pixels given.
  static std::string AddPixels(int width, int height, const std::vector<uint32_t>& argb);
  // The same picture painted when it is first asked for (drawn, or found): a picture no one draws,
  // as in a run without a window, is never painted. A painter whose pixels do not match the sizes
  // gives a missing picture.
  static std::string AddPainter(int width, int height, std::function<std::vector<uint32_t>()> paint);
  // A PNG or JPEG picture from its bytes, decoded; empty when it does not decode or is larger than
  // maxSide pixels on a side (a picture from outside is never trusted with its own size).
  static std::string AddPicture(const std::string& bytes, int maxSide = 1024);
  static SDL_Surface* Find(const std::string& key);
  static void Release(const std::string& key);
  // Whether the key names a run-time texture (released or not), not a file.
  static bool IsRuntimeKey(const std::string& key);
  static size_t Count();
};

}  // namespace Platform
