// kestrin: the two-colouring test set, "YES" when a graph's vertices can be
// coloured with two colours so that no pair joins two of one colour.
#include "kestrin/profile.h"

int main() { run_test_set(kestrin::kProfile); }
