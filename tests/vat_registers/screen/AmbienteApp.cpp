// Fonts, painting and windows need the application object; the tests run offscreen.
#include "ApplicazioneTest.h"

#include <gtest/gtest.h>

namespace
{
class AmbienteApp : public ::testing::Environment
{
public:
    void SetUp() override { ApplicazioneTest(); }
};

[[maybe_unused]] const auto *const gAmbiente = ::testing::AddGlobalTestEnvironment(new AmbienteApp);
} // namespace
