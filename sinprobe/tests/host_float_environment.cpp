// Every test runs with the host-float setting of the program itself.
#include <gtest/gtest.h>

#include "simulate/core/host_float.h"

namespace {

class host_float_environment : public testing::Environment {
    void SetUp() override { set_host_float_mode(); }
};

const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new host_float_environment);

}  // namespace
