// What a run needs of the folder it works in, checked before the first cycle.
#pragma once

// Takes the folder's lock, `name`, and holds it until the process ends: the
// data files of two runs in one folder would be each other's. When another
// run holds it, or the lock file cannot be had, says so on standard error
// and returns false at once.
bool lock_folder(const char* name);

// Whether ./simulate can be run and the test program fpucheck.bin read;
// writes a line on standard error for each that cannot.
bool programs_present();
