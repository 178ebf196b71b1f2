// The end of a conversion inside the fuzzer: instead of exiting, finish()
// closes the output as scenepack's own does and hands the fault back to the
// fuzzer by throwing it.
#include "fuzz/scene_finish.h"

#include "scenepack/finish.h"
#include "scenepack/scene_output.h"

void finish(std::string_view fault) { throw scene_end{std::string(fault), finish_writing()}; }
