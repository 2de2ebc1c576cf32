// The browser's data folder, filled from the shipped one packed with the page: files the
// pilot owns (tx.ini, models/) are copied only when missing; other shipped files are
// refreshed unless the pilot changed them (a checksum of each copy is kept beside).
#pragma once

#define WEB_SHIPPED "/shipped"  // the packed start directory (read-only copy)
#define WEB_HOME "/kestrix"     // the stored start directory

// Brings home/filesystem/devo10 up to date from shipped/filesystem/devo10; returns the
// number of files copied.
int WEBDATA_Seed(const char *shipped, const char *home);
