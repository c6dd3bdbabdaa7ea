// The vector row loops with SSE2's 128-bit registers, which every x86-64 processor has.
#if defined(__SSE2__)

#define ZEL_VECTOR_NS sse2
#define ZEL_VECTOR_FN
#include "render/ZelFastBlendVector.h"

namespace zel::fastblend {

const TFastKernels& SSE2Kernels() {
    static const TFastKernels kKernels = sse2::MakeVectorKernels<sse2::TV128>();
    return kKernels;
}

}  // namespace zel::fastblend

#endif
