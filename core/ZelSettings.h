#pragma once
// Settings of the implementation: keys, codes and addresses that the engine and the game use.
// They live here only, never as literals elsewhere, and are never written to the log.

namespace zel::settings {}  // namespace zel::settings
