#pragma once
// The one form of the rules' operations: free functions of one unit per concern, each taking the
// game object and the host of the world together. A member of TGame never reaches outside the
// object; everything else goes through Play.Host.
namespace zel {

class TGame;
class IGameHost;

struct TPlay {
    TGame& Game;
    IGameHost& Host;
};

}  // namespace zel
