// Where the running program lives.
#pragma once
#include <string>

// The absolute path of the running executable, whatever its length; false,
// with out empty, when the desktop cannot tell it.
bool program_path(std::string& out);

// The target of the symbolic link at link, whatever its length; false, with
// out empty, when it is not a link or cannot be read.
bool link_target(const char* link, std::string& out);
