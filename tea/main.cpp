// tea: the sequence test set, "YES" when a line's numbers could be the vertex
// degrees of a tree.
#include "tea/profile.h"

int main() { run_test_set(tea::kProfile); }
