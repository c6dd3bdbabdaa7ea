#pragma once
// Runs an action when the scope it was made in is left, whether by a return or by an exception
// passing through: the clean-up that must happen on both paths, written once.
#include <utility>

namespace zel {

template <class TAction>
class TScopeExit {
public:
    explicit TScopeExit(TAction Action) : action_(std::move(Action)) {}
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;
    ~TScopeExit() { action_(); }

private:
    TAction action_;
};

}  // namespace zel
