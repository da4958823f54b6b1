/*
 * Writes and reads the body of a save file as a fixed sequence of blocks, closed by two checksums.
 * put_body and get_body must list the blocks in the same order and widths, since nearly nothing in
 * the file names a block; records such as objects and race lore share one walk template for both
 * directions. write_save_body sends the header, body and sums, and read_save_body takes them back
 * into the game's global state. Readers compare stored counts with this build's tables before
 * indexing them, and a nonzero fault code travels up through get_body. save_file_reads_whole
 * checks the sums alone, without loading anything into the game.
 */
#include "persist/save_blocks.h"

#include <sys/stat.h>

#include <cstring>
#include <ctime>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "data/towns.h"
#include "effects/spell_study.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/string_table.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "objects/object_flags.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "persist/save_field_io.h"
#include "persist/save_stream.h"
#include "persist/saved_level.h"
#include "persist/saved_player.h"
#include "player/player_record.h"
#include "player/subwindows.h"
#include "screens/option_table.h"
#include "town/quest_levels.h"
#include "world/wilderness.h"

// A load replaces this with the file's number, and later blocks choose their layout by it. Writing
// stores save_sub_version_written instead, whatever was loaded.
uint32_t save_sub_version = save_sub_version_written;
uint32_t save_time = 0;
uint16_t save_count = 0;
uint16_t earlier_character_count = 0;
uint16_t save_carried_value = 0;

namespace {

constexpr int message_text_buffer = 128;
constexpr int compressed_message_count = 40;
// Ends the list of carried objects, where a slot number would otherwise stand.
constexpr uint16_t inventory_end = 0xFFFF;
// The distance from first to last, not a count: ten random quests would give 9.
constexpr uint8_t random_quest_span = last_random_quest - first_random_quest;
constexpr uint16_t cheat_bit_wizard = 0x0002;
constexpr object_flag quest_item_flag = object_flag_named("QUESTITEM");
// Draws of a random quest's unique before its race is taken from a scan.
constexpr int random_quest_draw_limit = 1000;
// Town 0, the wilderness, is counted among the towns: a count of none
// comes from no world.
constexpr const char* no_towns_line = "町が一つもない(%u)！";

// The fields of one race's lore, in file order.
template <class IO>
void walk_race_lore(IO& io, race_info& race) {
    // The order and width of these calls are the file format for both directions, so a field moved
    // or inserted here shifts everything behind it in existing saves.
    io(race.seen_count);
    io(race.deaths_caused);
    io(race.kills_this_life);
    io(race.kills_all_lives);
    io(race.wake_seen);
    io(race.ignore_seen);
    io(race.spare);
    io(race.gold_drops_seen);
    io(race.item_drops_seen);
    io(race.innate_casts_seen);
    io(race.spell_casts_seen);
    io(race.blows_seen);
    io(race.known_flags);
    io(race.max_alive);
    // Filler that keeps its place in the record: it must be written and passed over alike.
    io.spare(3);
}

// The numeric fields of an object, in file order; its three texts follow.
template <class IO>
void walk_object_numbers(IO& io, object_record& o) {
    // The kind arrives unchecked; save_get_object tests its range once the whole record has been
    // consumed.
    io(o.kind);
    io(o.row);
    io(o.column);
    io(o.tval);
    io(o.sval);
    io(o.pval);
    io(o.discount);
    io(o.number);
    io(o.wgt);
    io(o.name1);
    io(o.name2);
    io(o.timeout);
    io(o.to_h);
    io(o.to_d);
    io(o.to_a);
    io(o.ac);
    io(o.dice);
    io(o.sides);
    io(o.ident);
    io(o.marks);
    io(o.extra_flags);
    io(o.holder);
    io(o.xtra1);
    io(o.xtra2);
    io(o.xtra3);
    io(o.feeling);
}

// A quest's extra fields are stored while it is taken or completed, and
// always for the random quests.
bool quest_keeps_details(int index, int status, int span) {
    // The writer passes its own span and the reader the file's, so both reach the same answer for
    // a given file. A fixed quest with status 0, for example, has just its status and two levels
    // stored.
    return status == 1 || status == 2 || (index >= first_random_quest && index <= first_random_quest + span);
}

template <class IO>
void walk_quest_details(IO& io, quest_record& q) {
    io(q.current_count);
    io(q.wanted_count);
    io(q.type);
    io(q.race);
    io(q.artifact);
    io(q.flags);
}

// The store's room: the home of town 1 holds 240, every other store 24,
// store 7 elsewhere nothing.
store_record* store_at(int town, int store) {
    // Town 0 and anything outside the tables give null. save_get_store still reads such a store's
    // bytes and drops them, which keeps the stream in step.
    if (!town_list || town < 1 || town >= town_count || store < 0 || store >= stores_per_town) return nullptr;
    return town_list[town].stores ? &town_list[town].stores[store] : nullptr;
}

// The stored option and window words join the current ones only where both
// the file's mask and this build's know the bit.
void merge_words(uint32_t* current, const uint32_t* saved, const uint32_t* saved_mask, const uint32_t* known) {
    for (int k = 0; k < option_word_count; ++k) {
        // Bits outside the shared mask keep their current value. With current 1100, saved 0011 and
        // shared bits 0110, the result is 1000 | 0010 = 1010.
        const uint32_t take = saved_mask[k] & known[k];
        current[k] = (current[k] & ~take) | (saved[k] & take);
    }
}

// A unique of the quest's level band for a random quest without a race: the
// draws the quest code makes, and when they find none, the first fitting
// race of the table, so that a race file without one cannot hang the load.
bool fits_random_quest(int race, int level) {
    // Race 0 is refused because it stands for "no race" in a quest.
    if (race <= 0 || race >= race_info_count) return false;
    const race_info& info = race_info_array[race];
    // The band is five levels wide: a quest of level 20 accepts uniques of level 20 to 24. Races
    // that already carry the questor mark are passed over.
    return race_has(info, race_unique) && !race_has(info, race_questor) && info.level >= level && info.level < level + 5;
}

int16_t draw_random_quest_race(int level) {
    // Nothing the draws look at changes between them.
    const int drawn = draw_race_for_level_until(level + 10, random_quest_draw_limit, fits_random_quest, level);
    // A draw of 0 means that no fitting race came up within the limit, and the table is then
    // scanned from race 1.
    if (drawn != 0) return static_cast<int16_t>(drawn);
    for (int race = 1; race < race_info_count; ++race)
        if (fits_random_quest(race, level)) return static_cast<int16_t>(race);
    // With no fitting race at all the quest stays at race 0, which get_body's marking loop skips.
    return 0;
}

// The two sums that close the file, each read after the running sums it is
// compared with were taken.
enum class stored_sums { agree, cut_short, plain_differs, written_differs };
stored_sums read_stored_sums() {
    // Copied before the read, because reading the stored sum moves the running sums on.
    const uint32_t plain = plain_sum;
    uint32_t stored;
    save_get_u32(&stored);
    if (save_ran_short()) return stored_sums::cut_short;
    if (stored != plain) return stored_sums::plain_differs;
    // Taken after the first stored sum has been read, as write_save_body takes it after putting
    // that sum. Swapping these steps would make intact files disagree.
    const uint32_t written = written_sum;
    save_get_u32(&stored);
    if (save_ran_short()) return stored_sums::cut_short;
    return stored == written ? stored_sums::agree : stored_sums::written_differs;
}

void put_header() {
    const uint8_t seed = static_cast<uint8_t>(random_below(256));
    // These four bytes go out raw, before the chain starts, so that a reader can fetch the seed
    // without decoding anything.
    for (uint8_t b : save_version_written) std::putc(b, save_stream);
    std::putc(seed, save_stream);
    start_save_chain(seed);
}

void put_body() {
    // The zeros among these fields hold places that get_counters reads into spare variables;
    // leaving one out would shift the rest of the file.
    save_put_u32(save_sub_version_written);
    save_put_u32(0);
    save_put_u32(save_time);
    save_put_u16(earlier_character_count);
    save_put_u16(save_count);
    save_put_u32(0);
    save_put_u16(0);
    save_put_u8(0);
    save_put_u8(kanji_code_sjis);
    save_put_u16(0);
    save_put_u16(save_carried_value);

    for (uint32_t word : random_state) save_put_u32(word);
    save_put_options();

    int messages = message_log_count();
    if (compress_savefile && messages > compressed_message_count) messages = compressed_message_count;
    save_put_u16(static_cast<uint16_t>(messages));
    // Age 0 is the newest message, so this writes the oldest first and a load can append them in
    // their original order. With 100 messages and compression on, ages 39 down to 0 are kept.
    for (int age = messages - 1; age >= 0; --age) save_put_string(message_text_by_age(age));

    save_put_u16(race_info_count);
    for (int r = 0; r < race_info_count; ++r) save_put_race_lore(&race_info_array[r]);

    save_put_u16(kind_info_count);
    for (int k = 0; k < kind_info_count; ++k) {
        const kind_info& kind = kind_info_array[k];
        // Bit 0 is aware and bit 1 is tried, so a kind with both is stored as 3; get_body unpacks
        // them the same way.
        save_put_u8(static_cast<uint8_t>((kind.aware ? 1 : 0) | (kind.tried ? 2 : 0)));
    }

    save_field_writer out;
    save_put_u16(town_count);
    save_put_u16(quest_count);
    // Stored so that the reader can tell which quests carry details without relying on its own
    // range.
    save_put_u8(random_quest_span);
    for (int i = 0; i < quest_count; ++i) {
        quest_record& q = quest_list[i];
        out(q.status);
        out(q.level);
        out(q.completion_level);
        if (quest_keeps_details(i, q.status, random_quest_span)) walk_quest_details(out, q);
    }

    save_put_u32(static_cast<uint32_t>(player.wilderness_x));
    save_put_u32(static_cast<uint32_t>(player.wilderness_y));
    save_put_u32(static_cast<uint32_t>(wilderness_width));
    save_put_u32(static_cast<uint32_t>(wilderness_height));
    // Column by column, x outside and y inside, although the array is indexed [y][x].
    // get_wilderness walks it the same way.
    for (int x = 0; x < wilderness_width; ++x)
        for (int y = 0; y < wilderness_height; ++y) save_put_u32(static_cast<uint32_t>(wilderness_map[y][x].seed));

    save_put_u16(artifact_info_count);
    for (int a = 0; a < artifact_info_count; ++a) {
        save_put_u8(artifact_info_array[a].created);
        out.spare(3);
    }

    save_put_player();

    save_put_u16(player_hp_table_size);
    for (uint16_t roll : player_hp_table) save_put_u16(roll);

    // Both realms of one word come before the next word, so these three loops cannot be merged
    // into one without changing the format.
    for (int realm = 0; realm < 2; ++realm) save_put_u32(spells_learned[realm]);
    for (int realm = 0; realm < 2; ++realm) save_put_u32(spells_worked[realm]);
    for (int realm = 0; realm < 2; ++realm) save_put_u32(spells_forgotten[realm]);
    for (uint8_t spell : spell_learn_order) save_put_u8(spell);

    // Empty slots are left out; each object follows its slot number, which is why the list needs
    // an end mark instead of a count.
    for (int slot = 0; slot < carried_slot_count; ++slot) {
        if (pack_objects[slot].kind == 0) continue;
        save_put_u16(static_cast<uint16_t>(slot));
        save_put_object(&pack_objects[slot]);
    }
    save_put_u16(inventory_end);

    // The town count is stored a second time, and get_stores relies on this copy. Town 0 is
    // counted but has no stores written.
    save_put_u16(town_count);
    save_put_u16(stores_per_town);
    for (int town = 1; town < town_count; ++town)
        for (int store = 0; store < stores_per_town; ++store) save_put_store(&town_list[town].stores[store]);

    save_put_u16(static_cast<uint16_t>(player.pet_follow_distance));
    save_put_u8(player.pets_open_doors);
    save_put_u8(player.pets_pick_up_items);

    // The reader branches on dead_flag at the same point, so a dead character's file goes straight
    // from the pets to the sums.
    if (!dead_flag) {
        save_put_level();
        save_put_string("不正なゴースト");
        out.spare(60);
        // The length of an extra block, here none; the reader skips as many bytes as this says.
        save_put_u32(0);
    }
}

// Blocks 1 to 9: the counters, the text code and the random state.
void get_counters() {
    save_get_u32(&save_sub_version);
    uint32_t spare32;
    uint16_t spare16;
    save_get_u32(&spare32);
    save_get_u32(&save_time);
    save_get_u16(&earlier_character_count);
    save_get_u16(&save_count);
    save_get_u32(&spare32);
    save_get_u16(&spare16);
    save_get_u8();
    // The text code comes ahead of the first stored string. Until here it is kanji_code_unknown,
    // set by read_save_body.
    save_kanji_code = save_get_u8();
    save_get_u16(&spare16);
    save_get_u16(&save_carried_value);
    for (uint32_t& word : random_state) save_get_u32(&word);
    lcg_mode = 0;
}

int get_race_lore() {
    uint16_t races;
    save_get_u16(&races);
    // Fewer races than the table holds are accepted, and those past the stored count keep what
    // they had. More would run past the array.
    if (races > race_info_count) return save_fault(save_error_races, "モンスターの種族が多すぎる(%u)！", races);
    // A short file just ends the loop and still returns 0; get_body makes the test and names the
    // block.
    for (int r = 0; r < races && !save_ran_short(); ++r) save_get_race_lore(&race_info_array[r]);
    return 0;
}

int get_quests() {
    uint16_t towns, quests;
    save_get_u16(&towns);
    if (towns > town_count) return save_fault(save_error_world, "町が多すぎる(%u)！", towns);
    if (towns == 0) return save_fault(save_error_world, no_towns_line, towns);
    save_get_u16(&quests);
    if (quests > quest_count) return save_fault(save_error_world, "クエストが多すぎる(%u)！", quests);
    const int span = save_get_u8();
    // A shorter span would leave random quests without their details.
    if (span < random_quest_span) return save_fault(save_error_world, "ランダムクエストの範囲が狭すぎる(%d)！", span);
    save_field_reader in;
    for (int i = 0; i < quests; ++i) {
        quest_record& q = quest_list[i];
        in(q.status);
        in(q.level);
        in(q.completion_level);
        // The file's span is used, not this build's: a wider one means that more quests were
        // written with details, and their bytes must be consumed.
        if (quest_keeps_details(i, q.status, span)) walk_quest_details(in, q);
        // Tested before the target and artifact, so that a cut file is reported as short and not
        // as a quest with a bad target.
        if (save_ran_short()) return save_short_fault("クエスト");
        // The target and the item name records of the data.
        if (q.race < 0 || q.race >= race_info_count || q.artifact < 0 || q.artifact >= artifact_info_count)
            return save_fault(save_error_world, "クエスト%dの標的か宝(%d/%d)がない", i, q.race, q.artifact);
        if (q.type == quest_type_random && q.race == 0) q.race = draw_random_quest_race(q.level);
        static_assert(quest_item_flag.word == 3, "the quest item mark is a bit of the fourth flag word");
        // Runs also for a quest stored without details, whose artifact is then the one quest_list
        // already held.
        if (q.artifact != 0) artifact_info_array[q.artifact].flags4 |= quest_item_flag.mask;
    }
    return 0;
}

int get_wilderness() {
    // Comes before the stored seeds are read, which then overwrite the squares they cover. A
    // stored map smaller than this one leaves the squares beyond it as they are here.
    draw_wilderness_seeds();
    int32_t x, y, width, height;
    save_get_s32(&x);
    save_get_s32(&y);
    // Outside the map the player would stand in a block walled all round.
    if (x < 0 || y < 0 || x >= wilderness_width || y >= wilderness_height)
        return save_fault(save_error_world, "荒野の外にいる(%d,%d)！", x, y);
    save_get_s32(&width);
    save_get_s32(&height);
    player.wilderness_x = x;
    player.wilderness_y = y;
    // The sizes are signed, so negative ones are refused too. A smaller map passes, and both loops
    // below then stay inside wilderness_map.
    if (width > wilderness_width || height > wilderness_height || width < 0 || height < 0)
        return save_fault(save_error_world, "荒野が大きすぎる(%u/%u)！", static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    for (int column = 0; column < width && !save_ran_short(); ++column)
        for (int row = 0; row < height; ++row) {
            uint32_t seed;
            save_get_u32(&seed);
            wilderness_map[row][column].seed = static_cast<int32_t>(seed);
        }
    return 0;
}

int get_artifacts() {
    uint16_t artifacts;
    save_get_u16(&artifacts);
    if (artifacts > artifact_info_count) return save_fault(save_error_artifacts, "伝説のアイテムが多すぎる(%u)！", artifacts);
    for (int a = 0; a < artifacts && !save_ran_short(); ++a) {
        artifact_info_array[a].created = save_get_u8();
        save_skip_bytes(3);
    }
    return 0;
}

int get_stores() {
    uint16_t towns, stores;
    save_get_u16(&towns);
    if (towns == 0) return save_fault(save_error_world, no_towns_line, towns);
    save_get_u16(&stores);
    if (towns > town_count || stores > stores_per_town)
        return save_fault(save_error_world, "店の数が多すぎる(%u/%u)！", towns, stores);
    // The count includes town 0, so a stored count of 3 means records for towns 1 and 2.
    for (int town = 1; town < towns; ++town)
        for (int store = 0; store < stores; ++store) {
            const int code = save_get_store(town, store);
            if (code != 0) return code;
            if (save_ran_short()) return save_short_fault("店");
        }
    return 0;
}

// Every block in order; 0 or the first failure's code.
int get_body() {
    get_counters();
    if (save_ran_short()) return save_short_fault("ヘッダ");
    save_get_options();
    if (munchkin_death) not_scoring_flags |= 0x0001;
    save_get_messages();
    if (save_ran_short()) return save_short_fault("設定とメッセージ");

    if (int code = get_race_lore()) return code;
    if (save_ran_short()) return save_short_fault("モンスターの思い出");

    uint16_t kinds;
    save_get_u16(&kinds);
    if (kinds > kind_info_count) return save_fault(save_error_kinds, "アイテムの種類が多すぎる(%u)！", kinds);
    // Held back until the pack and stores are in, so a load that fails before then leaves the
    // kinds' knowledge untouched. The array has room for the largest 16-bit count and is static to
    // keep 64 KB off the stack.
    static uint8_t kind_bits[UINT16_MAX];
    for (int k = 0; k < kinds; ++k) kind_bits[k] = save_get_u8();
    if (save_ran_short()) return save_short_fault("アイテムの知識");

    if (int code = get_quests()) return code;
    if (int code = get_wilderness()) return code;
    if (save_ran_short()) return save_short_fault("荒野");
    if (int code = get_artifacts()) return code;
    if (save_ran_short()) return save_short_fault("伝説のアイテム");

    if (int code = save_get_player()) return code;
    if (save_ran_short()) return save_short_fault("プレイヤー");
    // Has to follow get_quests, which supplies the races, including those drawn for quests that
    // had none. A dead character's races are left unmarked.
    if (!dead_flag && quest_list) {
        for (int q = first_random_quest; q <= last_random_quest && q < quest_count; ++q) {
            const int race = quest_list[q].race;
            static_assert(race_questor.word == 1, "the quest mark is a bit of the first flag word");
            if (race > 0 && race < race_info_count) race_info_array[race].flags1 |= race_questor.mask;
        }
    }

    uint16_t rolls;
    save_get_u16(&rolls);
    // Fewer rolls than the table holds are accepted and leave its tail as it was.
    if (rolls > player_hp_table_size) return save_fault(save_error_hit_points, "ヒットポイント配列が大きすぎる(%u)！", rolls);
    for (int i = 0; i < rolls; ++i) save_get_u16(&player_hp_table[i]);
    set_player_row_pointers();

    for (int realm = 0; realm < 2; ++realm) save_get_u32(&spells_learned[realm]);
    for (int realm = 0; realm < 2; ++realm) save_get_u32(&spells_worked[realm]);
    for (int realm = 0; realm < 2; ++realm) save_get_u32(&spells_forgotten[realm]);
    for (uint8_t& spell : spell_learn_order) spell = save_get_u8();
    if (save_ran_short()) return save_short_fault("呪文");

    if (save_get_inventory() != 0) {
        // save_get_inventory gives one code for a cut file and for a bad object, so the stream is
        // asked which of the two it was.
        if (save_ran_short()) return save_short_fault("持ち物");
        return save_fault(save_error_inventory, "持ち物情報を読み込むことができません");
    }
    if (int code = get_stores()) return code;
    for (int k = 0; k < kinds; ++k) {
        kind_info_array[k].aware = kind_bits[k] & 1;
        kind_info_array[k].tried = (kind_bits[k] >> 1) & 1;
    }

    // Sub-versions up to 2 hold the distance in one byte, later ones in two. The wrong width would
    // shift both pet flags and the level behind them.
    if (save_sub_version <= 2) {
        player.pet_follow_distance = save_get_u8();
    } else {
        uint16_t distance;
        save_get_u16(&distance);
        // Goes through int16_t to bring back a negative distance: 0xFFFF becomes -1.
        player.pet_follow_distance = static_cast<int16_t>(distance);
    }
    player.pets_open_doors = save_get_u8();
    player.pets_pick_up_items = save_get_u8();
    if (save_ran_short()) return save_short_fault("ペット");

    if (!dead_flag) {
        show_load_line("ダンジョン復元中...");
        const int code = save_get_level();
        // A short read keeps its own code; other failures of the level are reported as
        // save_error_level.
        if (code == save_error_short) return code;
        if (code != 0) return save_fault(save_error_level, "ダンジョンデータ読み込み失敗");
        char ghost[64];
        save_get_string(ghost, sizeof ghost);
        save_skip_bytes(60);
        uint32_t extra;
        save_get_u32(&extra);
        save_skip_bytes(extra);
        if (save_ran_short()) return save_short_fault("ダンジョン");
    }
    return 0;
}

} // namespace

bool write_save_body() {
    // The time and the count are part of the body, so both are set before put_body runs.
    save_time = static_cast<uint32_t>(std::time(nullptr));
    ++save_count;
    put_header();
    put_body();
    // Each sum is copied before it is put, since putting it changes the running sums. The second
    // one therefore covers the stored first one as well.
    const uint32_t plain = plain_sum;
    save_put_u32(plain);
    const uint32_t written = written_sum;
    save_put_u32(written);
    const bool failed = std::ferror(save_stream) != 0;
    // fflush stands first so that it runs even after an earlier error, and that error still makes
    // the result false.
    return std::fflush(save_stream) == 0 && !failed;
}

int read_save_body() {
    show_load_line_fmt("バージョン %d.%d.%d のセーブ・ファイルをロード中...", save_version[0], save_version[1],
                       save_version[2]);
    // Steps over the version and seed bytes. save_version and save_chain_seed must already hold
    // this file's values, and the stream must stand at its start.
    for (int i = 0; i < 4; ++i) std::getc(save_stream);
    start_save_chain(save_chain_seed);
    start_save_reading(4);
    save_kanji_code = kanji_code_unknown;

    // Loads straight into the global state, and the sums are compared afterwards. A nonzero result
    // can therefore leave that state partly or wholly overwritten.
    int code = get_body();
    if (code == 0) {
        switch (read_stored_sums()) {
        case stored_sums::agree:
            if (save_has_more_bytes()) code = save_fault(save_error_trailing, "チェックサムの後にまだデータがある");
            break;
        case stored_sums::cut_short: code = save_short_fault("チェックサム"); break;
        case stored_sums::plain_differs: code = save_fault(save_error_checksum, "チェックサムがおかしい"); break;
        case stored_sums::written_differs:
            code = save_fault(save_error_checksum, "エンコードされたチェックサムがおかしい");
            break;
        }
    }
    if (code != 0) show_save_fault_place();
    return code;
}

bool save_file_reads_whole() {
    constexpr long sums_size = 8;
    struct stat info;
    // The smallest size let through is 12 bytes, a header and two sums. The upper limit exists
    // because save_skip_bytes takes a 32-bit count.
    if (fstat(fileno(save_stream), &info) != 0 || info.st_size < 4 + sums_size || info.st_size > UINT32_MAX)
        return false;
    uint8_t header[4];
    // Expects the stream at the start of the file, since the skip below is worked out from the
    // full size.
    if (std::fread(header, 1, sizeof header, save_stream) != sizeof header) return false;
    start_save_chain(header[3]);
    start_save_reading(sizeof header);
    // For a file of 1000 bytes this passes over 1000 - 4 - 8 = 988, which leaves the stream at the
    // first stored sum.
    save_skip_bytes(static_cast<uint32_t>(info.st_size - static_cast<long>(sizeof header) - sums_size));
    return read_stored_sums() == stored_sums::agree && !save_has_more_bytes();
}

void save_put_options() {
    // The options live in separate variables, so their bits are packed into option_words before
    // the words are written. Bits without a table row stay as they are.
    for (const option_entry* row = option_table; row->variable; ++row) {
        const uint32_t bit = 1u << row->bit;
        if (*row->variable) option_words[row->word] |= bit;
        else option_words[row->word] &= ~bit;
    }
    // Sixteen bytes of filler, which save_get_options skips as one run.
    for (int i = 0; i < 4; ++i) save_put_u32(0);
    save_put_u8(base_delay_factor);
    save_put_u8(hitpoint_warning_level);
    save_put_u8(mana_warning_level);
    uint16_t cheats = wizard_mode ? cheat_bit_wizard : 0;
    // For cheats the word field serves as a bit value in the high byte: word 1 becomes 0x0100,
    // clear of the wizard bit 0x0002.
    for (const option_entry* row = cheat_option_table; row->variable; ++row)
        if (*row->variable) cheats |= static_cast<uint16_t>(row->word << 8);
    save_put_u16(cheats);
    save_put_u8(autosave_l);
    save_put_u8(autosave_t);
    save_put_u16(autosave_interval);
    for (uint32_t word : option_words) save_put_u32(word);
    for (uint32_t word : option_masks) save_put_u32(word);
    for (uint32_t word : subwindow_masks) save_put_u32(word);
    for (uint32_t word : subwindow_allowed_masks) save_put_u32(word);
}

void save_get_options() {
    save_skip_bytes(16);
    base_delay_factor = save_get_u8();
    hitpoint_warning_level = save_get_u8();
    mana_warning_level = save_get_u8();
    uint16_t cheats;
    save_get_u16(&cheats);
    // The bit can switch wizard mode on but does not switch it off, whereas the cheat options
    // below are set either way.
    if (cheats & cheat_bit_wizard) wizard_mode = 1;
    for (const option_entry* row = cheat_option_table; row->variable; ++row)
        *row->variable = (cheats & (row->word << 8)) ? 1 : 0;
    autosave_l = save_get_u8();
    autosave_t = save_get_u8();
    save_get_u16(&autosave_interval);
    uint32_t words[option_word_count], masks[option_word_count];
    for (uint32_t& word : words) save_get_u32(&word);
    for (uint32_t& word : masks) save_get_u32(&word);
    // This changes the words, not the variables of option_table. save_put_options rebuilds the
    // words from those variables, so they must be brought in line before the next save.
    merge_words(option_words, words, masks, option_masks);
    static_assert(subwindow_term_count == option_word_count, "eight window words beside the eight option words");
    for (uint32_t& word : words) save_get_u32(&word);
    for (uint32_t& word : masks) save_get_u32(&word);
    merge_words(subwindow_masks, words, masks, subwindow_allowed_masks);
}

void save_get_messages() {
    uint16_t stored;
    save_get_u16(&stored);
    const int count = static_cast<int16_t>(stored);
    for (int i = 0; i < count && !save_ran_short(); ++i) {
        char text[message_text_buffer];
        save_get_string(text, sizeof text);
        add_to_message_log(text);
    }
}

void save_put_race_lore(race_info* race) {
    save_field_writer out;
    walk_race_lore(out, *race);
}

void save_get_race_lore(race_info* race) {
    save_field_reader in;
    walk_race_lore(in, *race);
    // Drops remembered flags that the race does not have in the current data: stored 0111 against
    // own 0101 leaves 0101.
    const uint32_t own[6] = {race->flags1, race->flags2, race->flags3, race->flags4, race->flags5, race->flags6};
    for (int w = 0; w < 6; ++w) race->known_flags[w] &= own[w];
}

void save_put_store(store_record* store) {
    save_put_u32(static_cast<uint32_t>(store->closed_until));
    save_put_u16(0);
    save_put_u8(store->owner_index);
    // The stock count is a single byte, which is enough for the home's 240 objects; a capacity
    // above 255 would not fit.
    save_put_u8(static_cast<uint8_t>(store->stock_count));
    save_put_u16(0);
    save_put_u16(0);
    save_put_u32(static_cast<uint32_t>(store->last_visit));
    for (int i = 0; i < store->stock_count; ++i) save_put_object(&store->stock[i]);
}

int save_get_store(int town, int store) {
    store_record* s = store_at(town, store);
    // The fields go into locals first, so the same bytes are consumed whether or not the store
    // exists here, and a bad owner is refused before the store is touched.
    int32_t closed_until, last_visit;
    uint16_t spare;
    save_get_s32(&closed_until);
    save_get_u16(&spare);
    const uint8_t owner = save_get_u8();
    const int stored = save_get_u8();
    save_get_u16(&spare);
    save_get_u16(&spare);
    save_get_s32(&last_visit);
    if (owner >= owners_per_store) return save_fault(save_error_store, "店の主人がいない(%d)", owner);
    if (s) {
        s->closed_until = closed_until;
        s->owner_index = owner;
        s->last_visit = last_visit;
        s->stock_count = 0;
    }
    for (int i = 0; i < stored && !save_ran_short(); ++i) {
        object_record object{};
        if (!save_get_object(&object)) return save_fault(save_error_store, "店の品物の種類がない(%d)", object.kind);
        // An object of kind 0, or one beyond the store's capacity, is dropped only after it has
        // been read, so the next record still starts in the right place.
        if (s && object.kind != 0 && s->stock_count < s->capacity) s->stock[s->stock_count++] = object;
    }
    return 0;
}

void save_put_object(object_record* object) {
    save_field_writer out;
    walk_object_numbers(out, *object);
    // Texts are stored in full because a string table index has meaning only within the running
    // game. Index 0, or one outside the table, is written as an empty string.
    for (uint16_t index : {object->inscription, object->random_name, object->ego_name}) {
        const char* text = index >= 1 && index < string_table_count ? interned_string(index) : nullptr;
        save_put_string(text ? text : "");
    }
    save_put_u32(0);
}

bool save_get_object(object_record* object) {
    save_field_reader in;
    walk_object_numbers(in, *object);
    uint16_t* texts[3] = {&object->inscription, &object->random_name, &object->ego_name};
    for (uint16_t* index : texts) {
        char text[message_text_buffer];
        save_get_string(text, sizeof text);
        *index = 0;
        // In sub-version 0 a feeling could be stored as the inscription. A text equal to
        // feeling_words[1] sets feeling to 1 and leaves the object without an inscription.
        if (index == &object->inscription && save_sub_version == 0) {
            bool feeling = false;
            for (int f = 1; f <= feeling_special && !feeling; ++f) {
                if (std::strcmp(text, feeling_words[f]) != 0) continue;
                object->feeling = static_cast<uint8_t>(f);
                feeling = true;
            }
            if (feeling) continue;
        }
        // An empty text keeps index 0, so nothing is interned for it.
        if (text[0]) *index = static_cast<uint16_t>(intern_string(text));
    }
    uint32_t extra;
    save_get_u32(&extra);
    save_skip_bytes(extra);

    // An artifact or ego missing from the current data costs the object that name but does not
    // fail the load, unlike a kind out of range.
    if (object->name1 != 0 && (object->name1 >= artifact_info_count || artifact_info_array[object->name1].name == 0))
        object->name1 = 0;
    if (object->name2 != 0 && (object->name2 >= ego_info_count || ego_info_array[object->name2].name == 0))
        object->name2 = 0;
    // Kind 0 passes here and is left to the callers: a store drops such an object, while the
    // inventory refuses it.
    return object->kind >= 0 && object->kind < kind_info_count;
}

int save_get_inventory() {
    player.total_weight = 0;
    pack_count = 0;
    equipment_count = 0;
    for (int slot = 0; slot < carried_slot_count; ++slot) pack_objects[slot] = object_record{};
    for (;;) {
        uint16_t slot;
        save_get_u16(&slot);
        // Tested before the slot is used, since a cut file never delivers the end mark and the
        // loop has no other limit of its own.
        if (save_ran_short()) return save_error_inventory;
        if (slot == inventory_end) return 0;
        object_record object{};
        if (!save_get_object(&object) || object.kind == 0) return save_error_inventory;
        if (save_ran_short()) return save_error_inventory;
        int place = slot;
        if (slot < equipment_first_slot) {
            if (pack_count >= pack_slot_count) {
                show_load_line("持ち物の中のアイテムが多すぎる！");
                return save_error_inventory;
            }
            // Pack objects close up in file order and their stored slot numbers are not kept:
            // slots 0, 2 and 5 become 0, 1 and 2. Equipment stays in its stored slot, because
            // there the number says where it is worn.
            place = pack_count++;
        } else if (slot >= carried_slot_count || pack_objects[slot].kind != 0) {
            // Past the last equipment slot, or a second object in one.
            return save_error_inventory;
        } else {
            ++equipment_count;
        }
        object.marks |= mark_handled;
        pack_objects[place] = object;
        // The weight is summed afresh from the objects, a stack counting in full: 3 pieces of
        // weight 50 add 150.
        player.total_weight += object.number * object.wgt;
    }
}
