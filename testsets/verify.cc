/*
 * Ignores its options and returns 2 on every call.
 */
#include "verify.h"
int run_verify(const VerifyOptions&) { return 2; }
