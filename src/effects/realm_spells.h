// What each spell of the two realms does when a cast succeeds.
#pragma once

// The spell (0..15) of Life (realm 1) and of Sorcery (realm 2). False only
// when its aim or object prompt was cancelled; then nothing happened.
bool cast_life_spell(int spell);
bool cast_sorcery_spell(int spell);
