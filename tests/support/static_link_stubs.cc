// Linked into every test program of a static cross build. GoogleTest can
// stream results to a network socket and so calls getaddrinfo, which a
// statically linked glibc offers only with a linker warning that it needs
// glibc's shared libraries at run time. No test streams results; these stand
// in for it and fail.
#include <netdb.h>

extern "C" int getaddrinfo(const char*, const char*, const addrinfo*, addrinfo**) noexcept {
  return EAI_FAIL;
}
extern "C" void freeaddrinfo(addrinfo*) noexcept {}
