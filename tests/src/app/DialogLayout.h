#pragma once
// The layout check over one dialog as the window shows it: the stories walk the screens and ask of
// each that its texts fit, nothing covers its tappable elements and nothing hides its texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/LayoutCheck.h"
#include "src/app/AssembledGame.h"
#include "ui/framework/BaseDialog.h"

namespace TillbrookTest {

// The wheel's spokes are thin turned lines: the layout check takes the whole square box of each.
inline bool SpokeOverSector(const Platform::LayoutFinding& f) {
  return f.kind == Platform::LayoutFinding::Kind::TextHidden && f.element.find("/Wheel/Sector") != std::string::npos &&
         f.other.find("/Wheel/Spoke") != std::string::npos;
}

// What the layout check finds in the dialog (texts that do not fit, tappable elements covered,
// texts hidden): none, but for the findings `accepted` knows to be how the dialog is drawn.
inline ::testing::AssertionResult LaidOutWithoutOverlap(
    AssembledGame& game, Tillbrook::Game::BaseDialog& dialog,
    const std::function<bool(const Platform::LayoutFinding&)>& accepted = {}) {
  std::string path;
  for (const Platform::SceneObject* o = &dialog.gameObject(); o; o = o->parent()) path = "/" + o->name() + path;
  path.erase(0, 1);
  std::string found;
  for (const auto& f : Platform::CheckLayout(game.engine()))
    if (f.element.rfind(path, 0) == 0 && f.kind != Platform::LayoutFinding::Kind::AboveVeil && !(accepted && accepted(f)))
      found += f.ToString() + "\n";
  if (found.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the layout check finds in " << path << ":\n" << found;
}

}  // namespace TillbrookTest
