// Destroying the carried and floor objects the pickup rules marked. Only the
// entry point so far: nothing is marked yet.
#pragma once

void destroy_marked_items();
