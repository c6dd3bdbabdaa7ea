// The vector row loops with AVX2's 256-bit registers. Only these functions are built for AVX2, and
// they run only where the processor reports it; the rest of the program stays at the x86-64 base.
#if defined(__SSE2__)

#define ZEL_VECTOR_NS avx2
#define ZEL_VECTOR_FN __attribute__((target("avx2")))
#define ZEL_VECTOR_AVX2 1
#include "render/ZelFastBlendVector.h"

namespace zel::fastblend {

const TFastKernels& AVX2Kernels() {
    static const TFastKernels kKernels = avx2::MakeVectorKernels<avx2::TV256>();
    return kKernels;
}

}  // namespace zel::fastblend

#endif
