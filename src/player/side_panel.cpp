#include "player/side_panel.h"

#include "foundation/format.h"

void draw_side_text(const char*, int) {}
void draw_title_line() {}
void draw_level_line() {}
void draw_experience_line() {}
void draw_gold_line() {}
void draw_stat_line(int) {}
void draw_armour_line() {}
void draw_hit_point_line() {}
void draw_mana_line() {}
void draw_monster_health_bar() {}
void draw_cut_field() {}
void draw_stun_field() {}
void draw_hunger_field() {}
void draw_state_field() {}
void draw_timed_state_line() {}
void draw_speed_field() {}
void draw_study_field() {}
void draw_depth_field() {}
void draw_side_panel() {}
void show_day_and_time() {}

void format_stat_value(int value, char* buffer) {
    constexpr int size = 7;
    if (value <= 18) {
        format_into(buffer, size, "    %2d", value);
        return;
    }
    const int above = value - 18;
    if (above < 100) format_into(buffer, size, " 18/%02d", above);
    else if (above < 220) format_into(buffer, size, "18/%03d", above);
    else format_into(buffer, size, "18/%3s", "***");
}
