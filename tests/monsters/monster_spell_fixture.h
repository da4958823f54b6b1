// The monster fixture for spell casters: the learning and simple-monster
// options put back, a player who never saves, and casters made of the
// spells named or numbered, casting at every chance beside the player.
#pragma once
#include <cstring>
#include <string>

#include "game/game_state.h"
#include "monster_melee_fixture.h"
#include "monsters/monster_list.h"
#include "monsters/monster_names.h"
#include "monsters/monster_spell_choice.h"
#include "monsters/monster_spells_at_player.h"
#include "support/saved_globals.h"

struct MonsterSpellTest : MonsterMeleeTest {
    saved_globals spell_options{smart_learn, smart_cheat, stupid_monsters, playing_flag};

    void SetUp() override {
        MonsterMeleeTest::SetUp();
        smart_learn = smart_cheat = stupid_monsters = 0;
        playing_flag = 1;
        player.skill_save = 0;
    }

    // A caster of the level with only the spells named, casting at every
    // chance, at the grid drawn with mark (beside the player).
    int caster(std::initializer_list<std::string_view> flags, int level = 30, int hit_points = 100, char mark = 'c') {
        const int r = add_race({"魔導師", level, 'p', flags});
        races[r].spell_freq = races[r].spell_freq2 = 100;
        return monster_at(mark, r, hit_points);
    }
    // The same with one more spell given by its number (96..191), for the
    // spells the race file has no name for.
    int caster_of(int spell, std::initializer_list<std::string_view> flags = {"STUPID"}, int level = 30,
                  int hit_points = 300, char mark = 'c') {
        const int m = caster(flags, level, hit_points, mark);
        race_info& race = races[monster_list[m].race];
        uint32_t* words[3] = {&race.flags4, &race.flags5, &race.flags6};
        *words[(spell - first_monster_spell) / 32] |= 1u << ((spell - first_monster_spell) % 32);
        return m;
    }
    std::string name_of(int m) const {
        char name[monster_name_size];
        describe_monster_name(name, monster_list[m], 0);
        return name;
    }
    void remove_all_monsters() {
        for (int i = 1; i < monster_high_water; ++i)
            if (monster_list[i].race) remove_monster_by_index(i);
    }
    // The race's three spell words.
    static spell_words words_of(const race_info& race) { return {race.flags4, race.flags5, race.flags6}; }
};

// The text with the first %^s or %s made the name.
inline std::string with_name(const char* text, const std::string& name) {
    std::string out = text;
    for (const char* mark : {"%^s", "%s"}) {
        const size_t at = out.find(mark);
        if (at != std::string::npos) return out.replace(at, std::strlen(mark), name);
    }
    return out;
}
