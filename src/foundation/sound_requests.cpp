/*
 * Turns bell, sound and music calls into requests that term_send_request hands to the current
 * terminal's general hook.
 */
#include "foundation/sound_requests.h"

#include "foundation/front_end_services.h"
#include "foundation/keys.h"
#include "foundation/options.h"
#include "foundation/term.h"

void error_bell() {
    // term_refresh reads current_term without a check, unlike term_send_request.
    if (current_term) term_refresh();
    if (ring_bell) term_send_request(hook_bell, 0);
    discard_pending_keys = 1;
}

int play_sound(int sound_number) {
    if (!sound_active) return 1;
    return term_send_request(hook_sound, sound_number);
}

void play_music(int music_number) {
    if (sound_active) term_send_request(hook_music, music_number);
}
