#pragma once
// A part that the game window owns (an engine, a holder, the game object). Reaching through a
// part that is not there raises the engine error that the operation's guard catches and logs with
// the operation's own line, so an operation run before its parts exist (or after they are gone)
// logs and returns instead of touching memory that is not there.
#include <memory>
#include <utility>

#include "core/ZelGuard.h"

namespace zel {

template <class T>
class TOwnedPart {
public:
    TOwnedPart() = default;
    TOwnedPart(std::nullptr_t) {}
    template <class U>
    TOwnedPart(std::unique_ptr<U> Part) : part_(std::move(Part)) {}
    template <class U>
    TOwnedPart& operator=(std::unique_ptr<U> Part) {
        part_ = std::move(Part);
        return *this;
    }
    TOwnedPart& operator=(std::nullptr_t) {
        part_.reset();
        return *this;
    }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return part_ != nullptr; }
    bool operator==(std::nullptr_t) const { return part_ == nullptr; }
    // get, reset and release keep std::unique_ptr's names, so that a part stands where one stood.
    // NOLINTBEGIN(readability-identifier-naming)
    // The part, or none.
    T* get() const { return part_.get(); }
    void reset() { part_.reset(); }
    std::unique_ptr<T> release() { return std::move(part_); }
    // NOLINTEND(readability-identifier-naming)

private:
    T& Checked() const {
        if (!part_) throw EZelError("a part of the game window is not there");
        return *part_;
    }

    std::unique_ptr<T> part_;
};

// A part that the window holds but does not own (a backend of the platform), reached with the same
// check.
template <class T>
T& PartOf(T* Part) {
    if (!Part) throw EZelError("a part of the game window is not there");
    return *Part;
}

}  // namespace zel
