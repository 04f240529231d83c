// The few steps of a box that only some hosts have: giving up privileges
// beyond the user id (Linux's capabilities, no_new_privs) and closing every
// descriptor at once. box_linux.cc defines them with Linux's calls,
// box_portable.cc with POSIX's (or nothing, where POSIX has no such step).
#pragma once

// Before and after the change to the box's user: the privileges a process
// keeps beyond its user id, given up for good.
void drop_host_privileges_before_user_change();
void drop_host_privileges_after_user_change();

// Closes every descriptor from first on.
void close_descriptors_from(int first);
