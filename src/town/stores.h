// The stores of the towns: which objects each trades in, the prices its owner
// asks and pays, how new stock is drawn and put in order, the home's merging
// and sorting, and the upkeep that sells stock off, brings new stock in and
// now and then a new owner. The operations act on the current store.
#pragma once
#include <cstdint>

#include "data/towns.h"
#include "objects/object_record.h"
#include "town/store_owners.h"

constexpr int store_black_market = 6;

// The store being visited or kept up, its type, town and owner; null, -1 and
// the general store's first owner while none is chosen.
extern store_record* current_store;
extern int current_store_type;
extern int current_store_town;
extern const owner_record* current_owner;

// The store of that type in that town; null for a town or type outside the
// tables (from a save or the data) or a store that does not exist there.
store_record* store_of(int town_index, int type);
// Makes it the current store; false, changing nothing, when it does not exist.
bool select_store(int town_index, int type);

// The unit price of the object at the current store with that greed: what
// the owner pays (selling set: the player sells) or asks; 0 for an object of
// no value, else 1..INT32_MAX.
int32_t store_price(const object_record* object, int greed, bool selling);
// A unit price as asked with the markup, and as offered under the owner's
// purse limit; both in 0..INT32_MAX.
int32_t asking_price(int32_t price);
int32_t offered_price(int32_t price, int purse_limit);

// Whether the current store trades in the object (the home takes anything).
bool store_will_buy(const object_record* object);
// The number and discount of a new stock object.
void store_stock_amount(object_record* object);
// Whether two objects may share one stock entry, and the merge itself.
bool store_stackable(const object_record* stock, const object_record* object);
void store_merge(object_record* stock, const object_record* object);

// The object into the current store's stock: its slot, or -1 when it is worth
// nothing or the store is full.
int store_add_stock(object_record* object);
// The object into the home: its slot, or -1 when the home is full.
int home_add_stock(object_record* object);
// Combines and sorts the home of town 1; true when anything moved.
bool merge_and_sort_home();
bool store_has_room(const object_record* object);

// A stock entry's number, held within 0..255; an entry of none is removed.
void adjust_stock_quantity(int slot, int change);
void remove_empty_stock(int slot);

// A plain object of a kind some other store of the current town sells.
bool sold_elsewhere(const object_record* object);

void store_sell_off_one();
// One new stock object, from up to four tries; false when none was made.
bool store_create_stock_item();
// One pass of upkeep of the store of that type in that town (not the home).
void store_maintenance(int type, int town_index);
// Another owner, everything on sale at half price.
void store_new_owner();
// Store number store of the town: a random owner, open, its stock emptied
// and its last visit long ago, so that the next visit restocks it fully.
// Nothing for a town or store that does not exist.
void reset_store(int town_index, int store);
