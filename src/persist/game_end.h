// The end of a game: the 'Q' command that retires a winner or lets anyone
// else give up, and the end of a session, which saves a living character or
// gives a dead one its crown (when it had won), its last save, the tombstone,
// the after-death screens and its score entry.
#pragma once

// The 'Q' command (no energy): marks the character dead by its own hand,
// "途中終了", after the confirmations.
void retire_or_suicide_command();
// The save-and-quit command (Ctrl-X, and the key the desktop's Exit and close
// box put first): the level ends once the character is saved, or once the
// player agrees to quit without the save that failed (no energy).
void save_and_quit_command();
// The end of a session, once its level loop has stopped.
void finish_game();
// The tombstone screen of lib/file/dead_j.txt with the character's lines.
void draw_tombstone();
// The dump offer and the last looks at the sheet, equipment, pack and home;
// everything carried or at home is made known first.
void after_death_screens();
// The winner's retirement: the crown picture, and gold, level and
// experience at their best.
void show_victory_crown();
