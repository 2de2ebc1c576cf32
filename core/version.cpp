#include "core/version.h"

const char KestrixVersion[] = KESTRIX_NAME " " KESTRIX_VERSION_NUMBER;
