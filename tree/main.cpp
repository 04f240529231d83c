// tree: the tree test set, "YES" when a graph instance line is a tree on its
// n vertices.
#include "tree/profile.h"

int main() { run_test_set(tree::kProfile); }
