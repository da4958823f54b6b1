// The full-screen editor of the auto-pickup rule file. Only its entry point
// so far: it tells the player that the editor is not there yet.
#pragma once

// Edits the rule file and rebuilds the rule list from it on leaving.
void run_pickup_rule_editor();
