#include "hostiles/records.h"

#include "shell/game.h"

namespace vaultmire::hostiles {

namespace {

constexpr int kLastDeathFrame = 19;

}  // namespace

void add_effect(Game& game, const Effect& effect) { game.records.effects.push_back(effect); }

void add_death(Game& game, const Death& death) { game.records.deaths.push_back(death); }

void clear_records(Game& game) {
  game.records.effects.clear();
  game.records.deaths.clear();
}

// A blast is drawn with life 7 down to 0 and a dying enemy with frames 5..19,
// since records are made earlier in the frame than they are aged.
void update_records(Game& game) {
  for (Effect& e : game.records.effects) e.life -= 1;
  std::erase_if(game.records.effects, [](const Effect& e) { return e.life < 0; });
  for (Death& d : game.records.deaths) d.frame += 1;
  std::erase_if(game.records.deaths, [](const Death& d) { return d.frame > kLastDeathFrame; });
}

}  // namespace vaultmire::hostiles
