/*
 * Sorts arrays of keyed pairs in place and fills a 256-entry brightness table from a gamma value.
 * The two jobs share no state. For the table, callers put the value in gamma_setting, call
 * make_gamma_table, and then index gamma_table with a colour component; a new setting does not
 * show in the table until that call is made again.
 */
#include "foundation/utility.h"

#include <cstdint>

namespace {

void swap_pairs(sort_pair* pairs, int a, int b) {
    sort_pair t = pairs[a];
    pairs[a] = pairs[b];
    pairs[b] = t;
}

constexpr int gamma_most = 1024;

}  // namespace

// Sorts the inclusive range first..last by ascending key: median-of-three quicksort while five or
// more pairs are left, insertion sort for the rest. Pairs with equal keys may change their order.
// A range with last at or below first is left as it is.
void sort_pairs(sort_pair* pairs, int first, int last) {
    if (!pairs) return;
    while (last - first + 1 >= 5) {
        int middle = first + (last - first) / 2;
        if (pairs[middle].key < pairs[first].key) swap_pairs(pairs, first, middle);
        if (pairs[last].key < pairs[first].key) swap_pairs(pairs, first, last);
        if (pairs[last].key < pairs[middle].key) swap_pairs(pairs, middle, last);
        // Parks the median beside last, whose key is already no smaller, so only first + 1 to last
        // - 2 still need partitioning.
        swap_pairs(pairs, middle, last - 1);
        const int32_t pivot = pairs[last - 1].key;
        // pairs[first] and pairs[last - 1] bound the two scans.
        int i = first;
        int j = last - 1;
        for (;;) {
            // Both scans stop on a key equal to the pivot, so equal keys are shared between the
            // two sides rather than piling up on one.
            while (pairs[++i].key < pivot) {}
            while (pairs[--j].key > pivot) {}
            if (i >= j) break;
            swap_pairs(pairs, i, j);
        }
        swap_pairs(pairs, i, last - 1);
        // The smaller side goes first by recursion so the depth stays small.
        if (i - first < last - i) {
            sort_pairs(pairs, first, i - 1);
            first = i + 1;
        } else {
            sort_pairs(pairs, i + 1, last);
            last = i - 1;
        }
    }
    for (int i = first + 1; i <= last; i++) {
        sort_pair moving = pairs[i];
        int j = i;
        while (j > first && pairs[j - 1].key > moving.key) {
            pairs[j] = pairs[j - 1];
            j--;
        }
        pairs[j] = moving;
    }
}

int gamma_setting = 256;
uint8_t gamma_table[256];

const int16_t gamma_log_table[256] = {
    0, -1420, -1242, -1138, -1065, -1008, -961, -921, -887, -857, -830, -806, -783, -763, -744, -726,
    -710, -694, -680, -666, -653, -640, -628, -617, -606, -596, -585, -576, -567, -558, -549, -540,
    -532, -524, -517, -509, -502, -495, -488, -482, -475, -469, -463, -457, -451, -445, -439, -434,
    -429, -423, -418, -413, -408, -403, -398, -394, -389, -385, -380, -376, -371, -367, -363, -359,
    -355, -351, -347, -343, -339, -336, -332, -328, -325, -321, -318, -314, -311, -308, -304, -301,
    -298, -295, -291, -288, -285, -282, -279, -276, -273, -270, -268, -265, -262, -259, -256, -254,
    -251, -248, -246, -243, -241, -238, -236, -233, -231, -228, -226, -223, -221, -219, -216, -214,
    -212, -209, -207, -205, -203, -200, -198, -196, -194, -192, -190, -188, -186, -184, -181, -179,
    -178, -175, -173, -172, -170, -168, -166, -164, -162, -160, -158, -156, -155, -153, -151, -149,
    -147, -146, -144, -142, -140, -139, -137, -135, -133, -132, -130, -128, -127, -125, -124, -122,
    -120, -119, -117, -116, -114, -112, -111, -109, -108, -106, -105, -103, -102, -100, -99, -97,
    -96, -94, -93, -92, -90, -89, -87, -86, -85, -83, -82, -80, -79, -78, -76, -75,
    -74, -72, -71, -70, -68, -67, -66, -64, -63, -62, -61, -59, -58, -57, -56, -54,
    -53, -52, -51, -49, -48, -47, -46, -45, -43, -42, -41, -40, -39, -38, -36, -35,
    -34, -33, -32, -31, -30, -29, -27, -26, -25, -24, -23, -22, -21, -20, -19, -18,
    -17, -15, -14, -13, -12, -11, -10, -9, -8, -7, -6, -5, -4, -3, -2, -1,
};

void make_gamma_table() {
    int gamma = gamma_setting < gamma_most ? gamma_setting : gamma_most;
    for (int i = 0; i < 256; i++) gamma_table[i] = static_cast<uint8_t>(i);
    if (gamma < 1) return;
    // i x e^(x / 65536) in fixed point, the exponential by its series.
    for (int i = 1; i < 255; i++) {
        // Gamma 256 makes x 0 and leaves i unchanged. With gamma 512 and i = 128, x = 256 * -178 =
        // -45568; the series ends at 32743, and 128 * (32743 / 256) / 256 gives 63, a darker mid
        // tone.
        const int64_t x = static_cast<int64_t>(gamma - 256) * gamma_log_table[i];
        int64_t sum = 65536;
        int64_t term = x;
        for (int k = 1; term != 0; k++) {
            sum += term;
            // A term smaller than 256 in size divides to 0 here, which makes the next term 0 and
            // ends the loop.
            term = x * (term / 256) / (256 * (k + 1));
        }
        int64_t value = i * (sum / 256) / 256;
        gamma_table[i] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
}
