// The profile of simulate's run: the image's functions found and the
// engines' counts started before it runs, the profile made from them and
// written to the files the options name after it.
#pragma once

#include <vector>

#include "files/output_file.h"
#include "profile/profile_data.h"
#include "simulate/profiler/timing_model.h"

struct profile_outputs {
    const char* report = nullptr;  // --profile
    bool json = false;             // --profile-format=json
    const char* folded = nullptr;  // --profile-folded
    const char* flame = nullptr;   // --flame
    bool any() const { return report || folded || flame; }
};

// Ends the process with status 1, after a message, if an output is one of
// the `inputs`, is named like another output or like `write_file`, or
// cannot be made in its folder: before the run (and before write_file is
// touched), so that no run is lost for want of a folder.
void check_profile_outputs(const profile_outputs& outputs, const std::vector<input_file>& inputs,
                           const char* write_file);

// On the image just loaded, with the names of image_symbols(): every count
// from zero, the words weighted by the model's cycles when there is one.
void start_run_profile(const char* image_name, const timing_model* model);

// The profile of the run so far.
run_profile collected_profile(bool ended, const timing_model* model);

// Writes the profile's files; false after saying on standard error which
// could not be written.
bool write_profile_files(const profile_outputs& outputs, const run_profile& profile,
                         const std::vector<input_file>& inputs);
