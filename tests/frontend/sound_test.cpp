// Sound events and music through the headless sound device, which logs what
// it is asked: the configuration files read into their slots, the random pick
// among the files before the first empty slot, names kept inside their
// folders, the music that loops, changes and stops, the menu's switch, and a
// game that goes on silently without a device.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/keys.h"
#include "foundation/random.h"
#include "frontend/menu_commands.h"
#include "frontend/program_start.h"
#include "game/game_state.h"
#include "support/temp_tree.h"
#include "window_fixture.h"

namespace {

struct Sound : FrontEndWindows {
    temp_tree tree;
    saved_globals kept{sound_dir, music_dir, playing_music, sound_config_loaded, lcg_mode, lcg_state,
                       awaiting_command_key, awaiting_command};

    void SetUp() override {
        FrontEndWindows::SetUp();
        tree.use_folder(sound_dir, "sound");
        tree.use_folder(music_dir, "music");
        for (const char* f : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav", "f.wav", "g.wav", "h.wav", "i.wav"})
            tree.write(std::string("sound/") + f, "RIFF");
        tree.write("music/town.wav", "RIFF");
        tree.write("music/deep.wav", "RIFF");
        tree.write("music/alt.wav", "RIFF");
        tree.write("secret.wav", "RIFF");
        tree.make_folder("sound/folder.wav");
        tree.write("sound/sound.cfg",
                   "[Sound]\n"
                   "hit=a.wav b.wav\n"
                   "miss=missing.wav b.wav\n"             // the first is gone: nothing plays
                   "flee=a.wav b.wav c.wav d.wav e.wav f.wav g.wav h.wav i.wav\n"
                   "drop=../secret.wav /etc/passwd a.wav\n" // only names inside the folder
                   "kill=folder.wav\n"
                   "multiply=c.wav\n");
        tree.write("music/music.cfg", "[Music]\ntown=town.wav\ndungeon=deep.wav\nabyss=alt.wav\n");
        playing_music = 0;
        sound_config_loaded = 0;
        release_sound_config();
    }
    void TearDown() override {
        stop_music();
        release_sound_config();
        FrontEndWindows::TearDown();
    }
    void switch_on() {
        sound_wanted = 1;
        apply_sound_setting();
    }
    std::vector<std::string> log() const { return headless_audio_log; }
    std::string sound(const char* f) const { return "sound " + tree.path(std::string("sound/") + f); }
    std::string music_open_of(const char* f) const {
        return "music open " + tree.path(std::string("music/") + f);
    }
};

TEST_F(Sound, TheConfigurationFillsTheSlotsOfExistingFilesInside) {
    switch_on();
    EXPECT_EQ(sound_config_loaded, 1);
    EXPECT_STREQ(sound_files[1][0], "a.wav");
    EXPECT_STREQ(sound_files[1][1], "b.wav");
    EXPECT_EQ(sound_files[1][2], nullptr);
    EXPECT_EQ(sound_files[2][0], nullptr); // missing.wav
    EXPECT_STREQ(sound_files[2][1], "b.wav");
    EXPECT_STREQ(sound_files[3][7], "h.wav"); // the ninth name is left out
    EXPECT_EQ(sound_files[4][0], nullptr);
    EXPECT_EQ(sound_files[4][1], nullptr);
    EXPECT_STREQ(sound_files[4][2], "a.wav");
    EXPECT_EQ(sound_files[5][0], nullptr); // a folder
    EXPECT_STREQ(music_files[1][0], "town.wav");
    EXPECT_STREQ(music_files[4][0], "deep.wav");
}

TEST_F(Sound, EventsPlayOneOfTheirFilesBeforeTheFirstEmptySlot) {
    switch_on();
    std::set<std::string> played;
    for (int i = 0; i < 200; i++) {
        headless_audio_log.clear();
        EXPECT_EQ(play_sound_event(3), 0);
        ASSERT_EQ(log().size(), 1u);
        played.insert(log()[0]);
    }
    EXPECT_EQ(played.size(), 8u); // a..h, never the ninth
    EXPECT_EQ(played.count(sound("i.wav")), 0u);

    headless_audio_log.clear();
    for (int n : {0, 2, 5, 150, 1000, -1}) EXPECT_EQ(play_sound_event(n), 1) << n;
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(play_sound_event(149), 0);
    EXPECT_EQ(log(), (std::vector<std::string>{sound("c.wav")}));
}

TEST_F(Sound, ThePickLeavesTheGamesGeneratorsAsTheyWere) {
    switch_on();
    lcg_mode = 0;
    lcg_state = 1234;
    const uint32_t normal = random_state[3];
    play_sound_event(1);
    EXPECT_EQ(lcg_mode, 0);
    EXPECT_EQ(lcg_state, 1234u);
    EXPECT_EQ(random_state[3], normal);
    // In the middle of a seeded sequence, the sequence goes on undisturbed.
    lcg_mode = 1;
    lcg_state = 99;
    play_sound_event(1);
    EXPECT_EQ(lcg_mode, 1);
    EXPECT_EQ(lcg_state, 99u);
}

TEST_F(Sound, MusicLoopsChangesAndStops) {
    switch_on();
    EXPECT_EQ(play_music_event(1), 0);
    EXPECT_EQ(playing_music, 1);
    EXPECT_EQ(log(), (std::vector<std::string>{"music close", music_open_of("town.wav"), "music play"}));

    // The same again changes nothing.
    headless_audio_log.clear();
    EXPECT_EQ(play_music_event(1), 0);
    EXPECT_TRUE(log().empty());

    // It ends by itself: from the start again.
    EXPECT_TRUE(headless_music_ends());
    EXPECT_EQ(log(), (std::vector<std::string>{"music seek", "music play"}));

    // Another closes the first before opening the second.
    headless_audio_log.clear();
    EXPECT_EQ(play_music_event(4), 0);
    EXPECT_EQ(log(), (std::vector<std::string>{"music stop", "music close", music_open_of("deep.wav"),
                                               "music play"}));
    EXPECT_EQ(playing_music, 4);

    // Unconfigured music still stops what plays; silence is 0.
    headless_audio_log.clear();
    EXPECT_EQ(play_music_event(9), 1);
    EXPECT_EQ(playing_music, 0);
    EXPECT_EQ(play_music_event(5), 0);
    EXPECT_EQ(play_music_event(0), 0);
    EXPECT_EQ(playing_music, 0);
    EXPECT_EQ(play_music_event(12), 1);
    EXPECT_EQ(play_music_event(-3), 1);
}

TEST_F(Sound, MusicThatCannotBeOpenedLeavesSilenceWithoutAWord) {
    switch_on();
    headless_music_unplayable = true;
    EXPECT_EQ(play_music_event(1), 0);
    EXPECT_EQ(playing_music, 0);
    EXPECT_TRUE(logged.empty());
}

TEST_F(Sound, SwitchingOffStopsTheMusicAndSilencesEverything) {
    switch_on();
    play_music_event(4);
    sound_wanted = 0;
    apply_sound_setting();
    EXPECT_EQ(sound_active, 0);
    EXPECT_EQ(playing_music, 0);
    EXPECT_EQ(play_sound_event(1), 1);
    EXPECT_EQ(play_music_event(1), 1);
    // On again: the configuration is not read a second time.
    tree.write("sound/sound.cfg", "[Sound]\n");
    switch_on();
    EXPECT_STREQ(sound_files[1][0], "a.wav");
}

TEST_F(Sound, WithoutADeviceTheGameGoesOnSilentlyAndSaysSoOnce) {
    headless_audio_missing = true;
    testing::internal::CaptureStderr();
    switch_on();
    sound_wanted = 0;
    apply_sound_setting();
    switch_on();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no sound device"), std::string::npos);
    EXPECT_EQ(said.find("no sound device"), said.rfind("no sound device"));
    EXPECT_EQ(play_sound_event(1), 1);
    EXPECT_EQ(play_music_event(1), 0); // cannot be opened: silence
    EXPECT_TRUE(logged.empty());
}

TEST_F(Sound, TheMenuSwitchesSoundAtAKeyWait) {
    make();
    awaiting_command_key = 1;
    handle_menu_command(menu_sound);
    EXPECT_EQ(sound_wanted, 1);
    EXPECT_EQ(sound_active, 1);
    char k = 0;
    EXPECT_EQ(term_get_key(&k, false, true), 0);
    EXPECT_EQ(k, 0x12); // the screen is drawn again
    handle_menu_command(menu_sound);
    EXPECT_EQ(sound_active, 0);
}

TEST_F(Sound, TheHookRequestsReachTheDevice) {
    make();
    switch_on();
    EXPECT_EQ(terminal_extra_hook(hook_sound, 1), 0);
    EXPECT_EQ(terminal_extra_hook(hook_music, 4), 0);
    EXPECT_EQ(playing_music, 4);
    int sounds = 0;
    for (const std::string& line : log()) sounds += line.rfind("sound ", 0) == 0;
    EXPECT_EQ(sounds, 1);
}

} // namespace
