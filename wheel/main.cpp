// wheel: the wheel test set, "YES" when a graph instance line is a wheel: one
// hub joined to every other vertex, and those forming a single cycle.
#include "wheel/profile.h"

int main() { run_test_set(wheel::kProfile); }
