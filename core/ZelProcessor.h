#pragma once
// The processor record: the one place where the features of the processor are decided. The log
// header describes it, the surface engine is given it to choose its blend arithmetic, and the
// vector kernels ask MachineCPUInfo before taking a path newer than SSE2.
#include <cstdint>
#include <string>

#include "platform/ZelSystem.h"

namespace zel {

// SSSE3 and AVX2 come after the features the log header names, so that the header stays as it is.
enum class TCPUFeature : std::uint8_t { CX8, CMOV, MMX, MMX2, SSE, SSE2, _3DNow, _3DNow2, SSSE3, AVX2 };

struct TCPUInfo {
    std::string Vendor = "N/A";
    std::uint32_t Features = 0;  // bit set of TCPUFeature
    int ProcessorCount = 0;
    std::uint8_t Family = 0;
    std::uint8_t Model = 0;

    bool Has(TCPUFeature Feature) const { return (Features >> static_cast<unsigned>(Feature)) & 1u; }
    void Add(TCPUFeature Feature) { Features |= 1u << static_cast<unsigned>(Feature); }
};

// Fills the record from what the processor reports.
TCPUInfo GetCPUInfo(const CpuIdFacts& Cpu, int ProcessorCount);

// The record of the machine the program runs on, read once.
const TCPUInfo& MachineCPUInfo();

}  // namespace zel
