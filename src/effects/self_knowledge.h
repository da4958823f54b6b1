// The self-knowledge screen: everything the character now is, one sentence a
// line, page by page over the saved screen.
#pragma once

// The lines in the order they are shown into lines (at most capacity), the
// first of them the life rating written into rating_line (64 bytes); how
// many.
constexpr int self_knowledge_line_capacity = 192;
int gather_character_knowledge(const char** lines, int capacity, char* rating_line);

// Shows the screen and waits for a key after each page and at the end.
void list_character_knowledge();
