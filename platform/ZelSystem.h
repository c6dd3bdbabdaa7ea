#pragma once
// Facts about the machine and the program's folders.
#include <cstdint>
#include <string>

namespace zel {

// Raw processor identity as the processor reports it; the log engine turns it into its record.
struct CpuIdFacts {
    bool Available = false;              // the processor can be asked for its identity
    std::string Vendor;                  // 12 characters of leaf 0 (EBX, EDX, ECX)
    std::uint32_t MaxLeaf = 0;           // highest standard leaf
    std::uint32_t Signature = 0;         // leaf 1 EAX
    std::uint32_t Features = 0;          // leaf 1 EDX
    std::uint32_t Features2 = 0;         // leaf 1 ECX
    std::uint32_t Leaf7Features = 0;     // leaf 7 sub-leaf 0 EBX
    bool AvxStateEnabled = false;        // the system saves the vector registers (XCR0 bits 1, 2)
    std::uint32_t MaxExtendedLeaf = 0;   // highest extended leaf (0x8000000x)
    std::uint32_t ExtendedFeatures = 0;  // leaf 0x80000001 EDX
    std::string Brand;                   // 48 characters of leaves 0x80000002..4, empty when absent
};

struct SystemFacts {
    CpuIdFacts Cpu;
    int ProcessorCount = 1;
    std::uint64_t TotalMemoryBytes = 0;
    std::uint64_t FreeDiskBytes = 0;  // on the drive that holds the program
    std::string OSText;               // e.g. "Linux 6.1.0-18-amd64 (x86_64)"
};

CpuIdFacts ReadCpuId();
// Gathers the facts; what cannot be read stays at its default.
SystemFacts ReadSystemFacts(const std::string& ProgramDir);

// The folder that holds the executable, as a native path ending in "/".
std::string ProgramDir();

}  // namespace zel
