#pragma once
// The map of boutiques' handlers that are built: playing the current boutique.
namespace zel {

class TZelGameEngine;

// The map's Play button: the player's boutique and level are loaded and started. True when the
// level was loaded (the headless runner reports it).
bool PlayBoutiqueFromMap(TZelGameEngine& E);

}  // namespace zel
