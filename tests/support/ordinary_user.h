// Inside a child process (a death test, a forked session): the rest runs as
// a user that a folder without write permission stops, as root is not
// stopped by one. The folder given is opened to that user; the folders in it
// that the child reads must be readable (a copied tree is), while those it
// must not write stay root's. Exit status 45 when the user cannot be taken.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <string>

inline void run_as_ordinary_user(const std::string& root) {
    if (geteuid() != 0) return;
    chmod(root.c_str(), 0755);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(45);
}
