#include "monsters/monster_names.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/files.h"
#include "foundation/random.h"
#include "foundation/sjis.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "player/player_record.h"

namespace {

constexpr race_flag race_male = race_flag_named("MALE");
constexpr race_flag race_female = race_flag_named("FEMALE");

// Random draws before the search for a race that is not unique walks the
// table: a table of uniques alone must not hold the game.
constexpr int hallucinated_race_draws = 100;

const char* name_of(const race_info* race) { return race ? info_string(race_info_names, race->name) : ""; }

// Some race that is not UNIQUE, drawn at random; the monster's own race when
// the table has none.
const race_info* random_common_race(const race_info* own) {
    const int count = race_info_count;
    if (!race_info_array || count < 2) return own;
    for (int i = 0; i < hallucinated_race_draws; ++i) {
        const race_info* race = race_entry(1 + static_cast<int>(random_below(count - 1)));
        if (race && !race_has(*race, race_unique)) return race;
    }
    const int start = 1 + static_cast<int>(random_below(count - 1));
    for (int k = 0; k < count - 1; ++k) {
        const race_info* race = race_entry(1 + (start - 1 + k) % (count - 1));
        if (race && !race_has(*race, race_unique)) return race;
    }
    return own;
}

// The word standing for a monster unseen, or for a pronoun: by sex when a
// pronoun is wanted, and by the possessive and reflexive bits.
const char* pronoun_word(const race_info* race, bool pronoun, int mode) {
    int key = mode & 7;
    if (pronoun && race) key += race_has(*race, race_female) ? 32 : race_has(*race, race_male) ? 16 : 0;
    switch (key) {
    case 2: return "何かの";
    case 3: return "何か自身";
    case 7: return "それ自身";
    case 16: case 17: return "彼";
    case 18: return "彼の";
    case 19: case 23: return "彼自身";
    case 20: case 21: case 36: case 37: return "誰か";
    case 22: case 38: return "誰かの";
    case 32: case 33: return "彼女";
    case 34: return "彼女の";
    case 35: case 39: return "彼女自身";
    default: return "何か";
    }
}

}  // namespace

void describe_monster_name(char* out, const monster_record& monster, int mode) {
    out[0] = '\0';
    const race_info* race = race_entry(monster.race);
    const bool hallucinating = player.timed_image > 0;

    char silly[monster_name_size];
    const char* base = name_of(race);
    if (hallucinating) {
        if (random_below(2) == 0 && pick_random_text_line("silly_j.txt", monster.race, silly, sizeof silly) == 0 &&
            silly[0] != '\0') {
            base = silly;
        } else {
            base = name_of(random_common_race(race));
        }
    }

    const bool seen = (mode & name_as_seen) || (!(mode & name_as_unseen) && monster.visible);
    const bool pronoun = seen ? (mode & name_pronoun_seen) != 0 : (mode & name_pronoun_unseen) != 0;
    if (!seen || pronoun) {
        copy_text_bounded(out, pronoun_word(race, pronoun, mode), monster_name_size);
        return;
    }
    if ((mode & name_reflexive) == name_reflexive) {
        const char* self = race && race_has(*race, race_female) ? "彼女自身"
                           : race && race_has(*race, race_male) ? "彼自身"
                                                                 : "それ自身";
        copy_text_bounded(out, self, monster_name_size);
        return;
    }
    const bool unique = race && race_has(*race, race_unique) && !hallucinating;
    if (!unique && (monster.status & status_pet) && !(mode & name_no_pet_prefix))
        copy_text_bounded(out, "あなたの", monster_name_size);
    append_text_bounded(out, base, monster_name_size);
    if (mode & name_possessive) append_text_bounded(out, "の", monster_name_size);
}
