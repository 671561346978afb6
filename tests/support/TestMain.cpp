#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Processors expect the framework's message manager to exist, as it does in a host.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
