#pragma once
// Draws the last frame Dear ImGui rendered (ImGui::Render) through an SDL renderer: the window's
// overlay of the developer tools (SdlRenderer::SetOverlay). Built only with the developer tools.
// The ImGui context is the caller's; this owns the font texture on the SDL renderer it is given.
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

class ImGuiOverlay {
 public:
  ImGuiOverlay() = default;
  ~ImGuiOverlay();
  ImGuiOverlay(const ImGuiOverlay&) = delete;
  ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

  // Builds the font atlas of the current context (ImGui needs it for a frame, window or not).
  static void BuildFonts();

  // Draws the current context's draw data; `fresh`: the renderer is new, textures are made again.
  void Draw(SDL_Renderer* renderer, bool fresh);

 private:
  SDL_Texture* font_ = nullptr;
};

}  // namespace Platform
