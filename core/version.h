// Product name and build version text.
#pragma once
#define KESTRIX_NAME "Kestrix"
#define KESTRIX_VERSION_NUMBER "0.1.0"
extern const char KestrixVersion[];  // "Kestrix 0.1.0"
