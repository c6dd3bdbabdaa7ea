#pragma once
// The libraries below SDL's X11 video (the X library, the session bus) keep memory for the life of
// the process, and SDL unloads some of them when video ends, which leaves their blocks without a
// readable origin in the leak report. Tests that open X11 through SDL make those calls inside a
// scope whose allocations the leak check leaves out.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace zel::testing {

class SystemLibraryAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    SystemLibraryAllocations() { __lsan_disable(); }
    ~SystemLibraryAllocations() { __lsan_enable(); }
#else
    SystemLibraryAllocations() {}
    ~SystemLibraryAllocations() {}
#endif
    SystemLibraryAllocations(const SystemLibraryAllocations&) = delete;
    SystemLibraryAllocations& operator=(const SystemLibraryAllocations&) = delete;
};

}  // namespace zel::testing
