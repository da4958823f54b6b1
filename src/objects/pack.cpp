#include "objects/pack.h"

object_record* pack_objects = nullptr;
