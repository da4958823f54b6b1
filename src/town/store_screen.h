// The full-screen store and home: entering from a shop entrance with the
// upkeep the store missed, the stock listing with its prices, and the visit's
// command loop of buying and selling, taking and leaving things at home,
// examining, paging and the ordinary commands that work inside.
#pragma once
#include <cstdint>

#include "objects/object_record.h"

// The visit: page top (first listed entry), the leave flag, and the player's
// own town and the store's while inside.
extern int store_page_top;
extern bool store_leave_flag;
extern int store_real_town;
extern int store_visit_town;

// Extra rows of a terminal taller than 24 (at most 40), entries on a page.
int store_extra_rows();
int store_page_size();

// The store command of a shop entrance under the player: the whole visit.
void run_store_screen();
// Reads one command in store mode and carries it out.
void store_command();
void store_purchase();
void store_sell();
void store_examine();

// The price talk of buying and selling count items: true when the player
// cancelled, else the total in *total.
bool store_buy_price_prompt(const object_record* object, int64_t* total);
bool store_sell_price_prompt(const object_record* object, int64_t* total);

// A page entry 0..highest by its letter, or a recorded answer of a repeated
// command; false on ESC.
bool store_choose_item(int* index, const char* prompt, int highest);

void draw_store_screen();
void draw_store_page();
void draw_store_entry(int index);
void draw_store_gold();

void purchase_remark();
// The owner's word on a sale at price of what is worth value_after once
// identified and was thought worth value_before.
void sale_remark(int64_t price, int64_t value_after, int64_t value_before);
