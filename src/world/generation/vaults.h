// Vaults copied from the templates of the vault file. So far each builds a
// plain room in their place.
#pragma once

bool build_small_vault();
bool build_large_vault();
