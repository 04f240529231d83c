// box_host.h and the own view on a POSIX host without Linux's namespaces:
// the program runs in the host's view, and the privileges it gives up are
// its user id's alone.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "testsets/launch/box.h"
#include "testsets/launch/box_host.h"

bool run_in_own_view(const BoxRequest&, BoxEnd* end) {
  end->error = "this host has no namespaces for a view of its own";
  return false;
}

int hold_box(const char*) { return 1; }

void drop_host_privileges_before_user_change() {}
void drop_host_privileges_after_user_change() {}

void close_descriptors_from(int first) {
  rlimit open{};
  const long last = ::getrlimit(RLIMIT_NOFILE, &open) == 0 && open.rlim_cur != RLIM_INFINITY
                        ? static_cast<long>(open.rlim_cur)
                        : 65536;
  for (long descriptor = first; descriptor < std::min(last, 1L << 20); ++descriptor)
    ::close(static_cast<int>(descriptor));
}
