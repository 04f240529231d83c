// The widest vector unit the processor has: a hot loop compiled once more for
// AVX2 runs that copy where the processor has the unit, and its baseline copy
// everywhere else. The two copies compute exactly the same.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#define TEST_SETS_AVX2_COPIES 1
// Marks the AVX2 copy of a routine; what it inlines is compiled for AVX2 too.
#define TARGET_AVX2 __attribute__((target("avx2")))

inline bool processor_has_avx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// The same with the fused multiply-add unit that comes with it.
#define TARGET_AVX2_FMA __attribute__((target("avx2,fma")))

inline bool processor_has_avx2_fma() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
}

#else

#define TEST_SETS_AVX2_COPIES 0

#endif
