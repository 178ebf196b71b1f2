// The profile as JSON (simulate --profile-format=json): what the report
// holds, and the stacks of the folded form, for scripts:
//   {"image": "a.bin", "image_bytes": 1188, "image_checksum": "0x6C0D5E3B", "ended": true,
//    "TOTAL": 9, "FERR": 8, "PFERR": 1, "LERR": 0, "cycles": 20, "clock_mhz": 100,
//    "functions": [{"name": "main", "start": 0, "end": 12, "self": 5, "inclusive": 9,
//                   "calls": 0, "FERR": 1, "PFERR": 0, "LERR": 0, "cycles": 11,
//                   "callers": [], "callees": [{"name": "f", "calls": 2, "inclusive": 4}]}],
//    "stacks": [{"stack": ["main", "f"], "instructions": 4}],
//    "words": [{"address": 0, "executions": 1, "FERR": 0, "PFERR": 0, "LERR": 0, "cycles": 1}]}
// the functions in the flat profile's order; image_bytes and image_checksum
// only when the map named the image, cycles and clock_mhz only under a
// timing model.
#pragma once

#include <string>

#include "profile/profile_data.h"

std::string profile_json(const run_profile& profile);
