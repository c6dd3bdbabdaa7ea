/*
 * Turns raw CPUID words into a TCPUInfo: GetCPUInfo works only on the facts handed to it, and
 * MachineCPUInfo feeds it those of the running machine once and keeps the result.
 */
#include "core/ZelProcessor.h"

#include <thread>
#include <utility>

namespace zel {

TCPUInfo GetCPUInfo(const CpuIdFacts& Cpu, int ProcessorCount) {
    TCPUInfo info;
    if (Cpu.Available) {
        info.Vendor = Cpu.Vendor.substr(0, 12);
        // Family and Model are the plain four-bit fields of the signature, without the extended
        // ones: 0x000306A9 gives family 6 and model 10.
        if (Cpu.MaxLeaf >= 1) {
            info.Family = static_cast<std::uint8_t>((Cpu.Signature >> 8) & 0xFu);
            info.Model = static_cast<std::uint8_t>((Cpu.Signature >> 4) & 0xFu);
            const std::pair<unsigned, TCPUFeature> standard[] = {{8, TCPUFeature::CX8},
                                                                 {15, TCPUFeature::CMOV},
                                                                 {23, TCPUFeature::MMX},
                                                                 {25, TCPUFeature::SSE},
                                                                 {26, TCPUFeature::SSE2}};
            for (const auto& [bit, feature] : standard)
                if ((Cpu.Features >> bit) & 1u) info.Add(feature);
            if ((Cpu.Features2 >> 9) & 1u) info.Add(TCPUFeature::SSSE3);
            // AVX2 needs the processor's AVX2 and AVX and the system saving the vector registers.
            const bool avx = ((Cpu.Features2 >> 28) & 1u) && Cpu.AvxStateEnabled;
            if (Cpu.MaxLeaf >= 7 && avx && ((Cpu.Leaf7Features >> 5) & 1u)) info.Add(TCPUFeature::AVX2);
        }
        // Extended leaves count from 0x80000000, so only a larger maximum shows that the leaf
        // holding these bits exists.
        if (Cpu.MaxExtendedLeaf > 0x80000000u) {
            const std::pair<unsigned, TCPUFeature> extended[] = {
                {22, TCPUFeature::MMX2}, {31, TCPUFeature::_3DNow}, {30, TCPUFeature::_3DNow2}};
            for (const auto& [bit, feature] : extended)
                if ((Cpu.ExtendedFeatures >> bit) & 1u) info.Add(feature);
        }
    }
    info.ProcessorCount = ProcessorCount;
    return info;
}

const TCPUInfo& MachineCPUInfo() {
    // The initialiser runs once even when several threads make the first call together.
    static const TCPUInfo kInfo = [] {
        // A count of 0 means that the library could not find it out, and one processor is then
        // assumed.
        const unsigned n = std::thread::hardware_concurrency();
        return GetCPUInfo(ReadCpuId(), n > 0 ? static_cast<int>(n) : 1);
    }();
    return kInfo;
}

}  // namespace zel
