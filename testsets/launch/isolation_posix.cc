// What a POSIX host isolates, found once by starting a box that runs a
// program built as the solutions are (the launcher itself), and the
// promises it cannot keep, in words.
#include <sys/stat.h>
#include <unistd.h>

#include "testsets/host/file.h"
#include "testsets/host/posix_calls.h"
#include "testsets/launch/launch.h"
#include "testsets/launch/memory_cgroup.h"

namespace {

// Whether the launcher makes a box of its own view here; why not in note.
bool own_view_runs(std::string* note) {
  PrivateFolder folder;
  std::string error;
  if (!folder.create_temporary("testsets-probe.", &error)) {
    *note = "no temporary folder to try it in: " + error;
    return false;
  }
  const std::string scratch = folder.path() + "/root";
  if (::mkdir(scratch.c_str(), 0700) != 0) {
    *note = path_error(scratch);
    return false;
  }
  // The launcher itself, a program built as the solutions are: where the
  // box cannot run one (under an emulator, whose target programs stand
  // outside it), it has no view of its own to give.
  Launch probe;
  probe.command = {launcher_path(), "--probe"};
  probe.visible_files = {launcher_path()};
  probe.input_path = "/dev/null";
  probe.output_path = folder.path() + "/output";
  probe.scratch_folder = scratch;
  probe.limits.time_seconds = 5;
  probe.joins_worker_box = false;
  const RunFigures figures = launch_isolated(probe, true, false, &error);
  if (!figures.started) {
    *note = error;
    return false;
  }
  if (figures.exit_status != 0) {
    *note = "a program of the solutions' kind failed in it";
    return false;
  }
  return true;
}

std::vector<std::string> promises_not_kept(const Isolation& found) {
  std::vector<std::string> not_kept;
  if (!found.sandbox) {
    not_kept.push_back("a view of its own (" + found.sandbox_note +
                       "): the solution sees and reaches what its user may, the tests' answers "
                       "and the host's sockets and network among them");
    not_kept.push_back("CPU time of the processes it does not wait for");
    not_kept.push_back("a user of its own: it runs as the caller");
    not_kept.push_back("a process limit: the caller's user counts all its own processes");
  }
  if (!found.cgroup) {
    not_kept.push_back(found.sandbox
                           ? "memory of the whole tree of processes bounded by the kernel: the "
                             "box's init looks every 5 ms instead (" +
                                 found.cgroup_note + ")"
                           : "memory of the whole tree of processes: each process is bounded "
                             "alone (" +
                                 found.cgroup_note + ")");
  }
  return not_kept;
}

Isolation probe_isolation() {
  Isolation found;
  std::string note;
  found.cgroup = MemoryCgroup::can_be_made(&note);
  found.cgroup_note = found.cgroup ? "a memory cgroup per run" : "no memory cgroup: " + note;
  found.sandbox = host_has_namespaces() && own_view_runs(&note);
  if (found.sandbox) {
    found.sandbox_note = ::geteuid() == 0 ? "namespaces, a root of its own, a box user per worker"
                                          : "namespaces, a root of its own, a user namespace";
  } else {
    found.sandbox_note = host_has_namespaces() ? note : "no namespaces on this host";
  }
  found.limits_note = "resource limits, a session of its own";
  found.not_kept = promises_not_kept(found);
  return found;
}

}  // namespace

const Isolation& host_isolation() {
  static const Isolation found = probe_isolation();
  return found;
}
