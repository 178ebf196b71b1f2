// The profile of simulate's run: the image's functions found and the
// engines' counts started before it runs, the profile made from them and
// written to the files the options name after it.
#pragma once

#include <string>
#include <vector>

#include "profile/profile_data.h"
#include "simulate/profiler/timing_model.h"

struct profile_outputs {
    const char* report = nullptr;  // --profile
    bool json = false;             // --profile-format=json
    const char* folded = nullptr;  // --profile-folded
    const char* flame = nullptr;   // --flame
    bool any() const { return report || folded || flame; }
};

// On the image just loaded, with the names of image_symbols(): every count
// from zero, the words weighted by the model's cycles when there is one.
void start_run_profile(const char* image_name, const timing_model* model);

// The profile of the run so far.
run_profile collected_profile(bool ended, const timing_model* model);

// The text of each of the profile's files: the report (text or JSON), the
// folded stacks, the flame graph.
std::string profile_report_text(const run_profile& profile, bool json);
std::string profile_folded_text(const run_profile& profile);
std::string profile_flame_svg(const run_profile& profile);
