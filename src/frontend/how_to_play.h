// The how-to-play card: the goal, both players' keys as bound now and the
// desktop's keys, over the title menu or the options. F1 opens it there (in
// play F1 keeps its hint), F1 or Escape closes it; a first start opens it by
// itself once.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::frontend {

// The card's part of a title or options frame: opens it on F1 (or on the
// first start's first title frame) and draws it; closes it on F1 or Escape
// and flushes the input, so the same press does nothing on the screen below.
// True while the card is shown this frame: the screen below then skips its
// own frame.
bool how_to_play(Game& game);

}  // namespace vaultmire::frontend
