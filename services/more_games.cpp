// The clips that lead out of the game: the more-games panel, the privacy link and the quit
// button. None of them reads or changes game state.
#include "shell/ads.h"
#include "shell/settings.h"

namespace escape {

using plat::PointerEventType;

namespace {

constexpr double kSquash = 0.3, kSpringMs = 200;

// The press animation: squashed by 0.3 on both axes, then back to the base scale with an
// overshoot. The base is taken when the panel is set up, so presses never shrink a button.
void spring(plat::Stage& stage, plat::Clip& button, double baseX, double baseY) {
  button.scaleX = baseX - kSquash;
  button.scaleY = baseY - kSquash;
  stage.tween(button, plat::TweenProp::ScaleX, baseX, kSpringMs, plat::Ease::BackOut);
  stage.tween(button, plat::TweenProp::ScaleY, baseY, kSpringMs, plat::Ease::BackOut);
}

std::string storePage(int entry) {
  return std::string(settings::storeHost) + std::string(settings::storePath) + "?" +
         std::string(settings::storeQueryKey) + "=" + std::string(settings::storeAppPrefix) +
         std::string(settings::storeNames[entry]);
}

}  // namespace

void Ads::registerLinks() {
  stage_.addScript("morebg_7copy_8", 1, [this](plat::Clip& panel) {
    bindRateButton(panel.child("rateBtn"));
    // Attaches the press animation, then `action`, to a child under the handler `id`.
    auto springy = [this, &panel](const char* name, const char* id,
                                  std::function<void(plat::Clip&)> action) {
      plat::Clip* b = panel.child(name);
      if (!b) return;
      b->glow.on = false;  // no filters
      const double bx = b->scaleX, by = b->scaleY;
      std::weak_ptr<plat::Clip> weak = b->weak_from_this();
      bind(b, PointerEventType::Press, id, [this, weak, bx, by, action] {
        auto c = weak.lock();
        if (!c) return;
        spring(stage_, *c, bx, by);
        if (action) action(*c);
      });
    };
    for (int n = 1; n <= 4; ++n) {
      const std::string name = "b" + std::to_string(n);
      if (plat::Clip* b = panel.child(name)) {
        b->mouseChildren = false;  // the button takes the press as a whole
        b->tag = n;
      }
      // downFun: the button's number picks its entry of the store list
      springy(name.c_str(), "downFun", [this](plat::Clip& b) { services_.browser->open(storePage(b.tag)); });
    }
    // yes and no answer the panel's question: the line over them thanks the player
    auto answer = [&panel](const char* text) {
      std::weak_ptr<plat::Clip> weak = panel.weak_from_this();
      return [weak, text](plat::Clip&) {
        if (auto p = weak.lock())
          if (plat::Clip* q = p->child("question")) q->text = text;
      };
    };
    springy("yes", "popy", answer(kAnswerYes));
    springy("rateBtn", "popy", {});
    springy("no", "popn", answer(kAnswerNo));
  });

  stage_.addScript("Symbol109copy2_24", 1, [this](plat::Clip& link) {
    bind(&link, PointerEventType::Press, "privacy",
         [this] { services_.browser->open(std::string(settings::privacyAddress)); });
  });

  stage_.addScript("Symbol1copy11_3", 1, [this](plat::Clip& quit) {
    bind(quit.child("okBtn"), PointerEventType::Click, "quit", [this] { services_.device->quit(); });
  });
}

}  // namespace escape
