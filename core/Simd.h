#pragma once
// The vector instructions that the searches of core/ use where the processor
// has them (SSE2, on every x86-64); DATCODEC_SSE2 says they are there.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define DATCODEC_SSE2 1
#endif
