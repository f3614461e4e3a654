/*
 * Turns the draw data of the current ImGui context into SDL geometry calls, one for each draw
 * command with a non-empty clip. The font atlas is uploaded on the first draw, and again when the
 * caller says the renderer is new. ImGui::Render must have run before Draw, which otherwise finds
 * no valid data and returns.
 */
#include "platform/render/ImGuiOverlay.h"

#include <SDL.h>
#include <imgui.h>

#include <cmath>

namespace Platform {

ImGuiOverlay::~ImGuiOverlay() {
  // The texture goes with its renderer, which the window owns and may have destroyed already; it
  // is not touched here.
  font_ = nullptr;
}

void ImGuiOverlay::BuildFonts() {
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // Asking for the pixels makes ImGui build the atlas, which keeps owning them, so nothing is
  // freed here.
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
}

void ImGuiOverlay::Draw(SDL_Renderer* renderer, bool fresh) {
  if (!renderer || !ImGui::GetCurrentContext()) return;
  ImGuiIO& io = ImGui::GetIO();
  if (fresh || !font_) {
    // A texture made on a renderer that was replaced died with it.
    font_ = nullptr;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    font_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    // font_ stays null after a failure, so the next Draw tries again.
    if (!font_) return;
    SDL_UpdateTexture(font_, nullptr, pixels, 4 * w);
    SDL_SetTextureBlendMode(font_, SDL_BLENDMODE_BLEND);
  }
  io.Fonts->SetTexID(static_cast<ImTextureID>(font_));
  ImDrawData* data = ImGui::GetDrawData();
  if (!data || !data->Valid) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const ImVec2 origin = data->DisplayPos;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* vertices = list->VtxBuffer.Data;
    const ImDrawIdx* indices = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value, not a function, and must not be
        // called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // ClipRect holds two corners, not a size: with origin (100, 50), corners (110, 60) and (210,
      // 90) give a 100 x 30 clip at (10, 10).
      const float x0 = cmd.ClipRect.x - origin.x, y0 = cmd.ClipRect.y - origin.y;
      const float x1 = cmd.ClipRect.z - origin.x, y1 = cmd.ClipRect.w - origin.y;
      if (x1 <= x0 || y1 <= y0) continue;
      const SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::ceil(x1 - x0)),
                          static_cast<int>(std::ceil(y1 - y0))};
      SDL_RenderSetClipRect(renderer, &clip);
      // The command's indices count from VtxOffset, so the vertex count passed below shrinks by as
      // much.
      const ImDrawVert* v = vertices + cmd.VtxOffset;
      const int stride = static_cast<int>(sizeof(ImDrawVert));
      // ImGui's packed colour is R, G, B, A in memory, as SDL_Color is.
      SDL_RenderGeometryRaw(renderer, static_cast<SDL_Texture*>(cmd.GetTexID()), &v->pos.x, stride,
                            reinterpret_cast<const SDL_Color*>(&v->col), stride, &v->uv.x, stride,
                            list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset), indices + cmd.IdxOffset,
                            static_cast<int>(cmd.ElemCount), static_cast<int>(sizeof(ImDrawIdx)));
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace Platform
