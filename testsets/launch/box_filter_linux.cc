#include "testsets/launch/box_filter.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <array>
#include <cerrno>
#include <vector>

namespace {

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
constexpr unsigned kArchitecture = AUDIT_ARCH_I386;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#elif defined(__s390x__)
constexpr unsigned kArchitecture = AUDIT_ARCH_S390X;
#else
#error "the box's filter names this processor's architecture"
#endif

// The architectures whose calls this processor also takes, refused.
#if defined(__x86_64__)
constexpr std::array<unsigned, 1> kForbiddenForeign{AUDIT_ARCH_I386};
#elif defined(__aarch64__)
constexpr std::array<unsigned, 1> kForbiddenForeign{AUDIT_ARCH_ARM};
#elif defined(__s390x__)
constexpr std::array<unsigned, 1> kForbiddenForeign{AUDIT_ARCH_S390};
#else
constexpr std::array<unsigned, 0> kForbiddenForeign{};
#endif
// The steps from the architecture's test to the first call's, past those
// for the foreign ones.
constexpr unsigned char kForeignSteps = 2 * kForbiddenForeign.size() + 1;

// Refused with EPERM.
constexpr long kRefused[] = {
    SYS_add_key,   SYS_request_key, SYS_keyctl, SYS_unshare,         SYS_setns,       SYS_mount,
    SYS_umount2,   SYS_pivot_root,  SYS_bpf,    SYS_perf_event_open, SYS_userfaultfd,
#ifdef SYS_open_tree
    SYS_open_tree, SYS_move_mount,  SYS_fsopen, SYS_fsmount,
#endif
};

// The namespaces clone may not make.
constexpr unsigned long kNewNamespaces = CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWNET |
                                         CLONE_NEWIPC | CLONE_NEWUTS | CLONE_NEWCGROUP;

sock_filter statement(unsigned short code, unsigned value) { return BPF_STMT(code, value); }
sock_filter jump(unsigned short code, unsigned value, unsigned char yes, unsigned char no) {
  return BPF_JUMP(code, value, yes, no);
}

std::vector<sock_filter> filter_program() {
  const unsigned errno_permission = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
  const unsigned errno_missing = SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA);
  std::vector<sock_filter> program{
      statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      jump(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, kForeignSteps, 0),
  };
  // A 32-bit program's calls on a 64-bit processor are not the numbers
  // below: it may not run. Any other architecture's are the emulator's
  // own (this launcher under qemu-user: the host's calls it makes for the
  // program), which the filter cannot read as the program's: they pass.
  for (const unsigned foreign : kForbiddenForeign) {
    program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, foreign, 0, 1));
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
  }
  program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
#if defined(__x86_64__)
  // The x32 calls, numbered from bit 30 on: no contest's program is built so.
  program.push_back(jump(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1));
  program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
#endif
  for (const long call : kRefused) {
    program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1));
    program.push_back(statement(BPF_RET | BPF_K, errno_permission));
  }
#ifdef SYS_clone3
  // clone3's flags are in memory, out of the filter's reach: the C library
  // falls back to clone on ENOSYS.
  program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 0, 1));
  program.push_back(statement(BPF_RET | BPF_K, errno_missing));
#endif
  // clone's first argument holds its flags, but on s390x, its second; the
  // filter reads the 32 bits that hold them, the argument's second word on
  // a big-endian processor.
#if defined(__s390x__)
  constexpr int kFlagsArgument = 1;
#else
  constexpr int kFlagsArgument = 0;
#endif
  constexpr unsigned kLowWord = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0;
  program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 0, 3));
  program.push_back(
      statement(BPF_LD | BPF_W | BPF_ABS,
                offsetof(seccomp_data, args) + kFlagsArgument * sizeof(__u64) + kLowWord));
  program.push_back(jump(BPF_JMP | BPF_JSET | BPF_K, kNewNamespaces, 0, 1));
  program.push_back(statement(BPF_RET | BPF_K, errno_permission));
  program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  return program;
}

}  // namespace

bool refuse_box_system_calls() {
  std::vector<sock_filter> program = filter_program();
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) == 0;
}
