/*
 * Joins the version text from string literals at compile time.
 */
#include "core/version.h"

const char KestrixVersion[] = "emu_devo7e-" KESTRIX_VERSION_NUMBER "-" KESTRIX_BUILD_ORIGIN;
