// The end of a session. Only its least form so far: a dead character is told
// of its death on a plain screen, a living one that it cannot be kept. The
// tombstone, the after-death screens and the score come later.
#pragma once

void finish_game();
