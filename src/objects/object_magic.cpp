#include "objects/object_magic.h"

void add_magic_to_object(object_record*, int, bool, bool, bool, bool) {}
