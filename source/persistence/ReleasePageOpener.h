#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Starts a program from an argument list (never through a shell); true when it started.
using ProgramLauncher = std::function<bool (const juce::StringArray& arguments)>;

// The desktop's opener: "xdg-open <address>" on Linux, started detached (DetachedLaunch.h).
ProgramLauncher desktopOpener();

// Opens a release page named by the update server. The address is checked here,
// whatever was checked when it was stored: only a safe https address of at most
// 2048 characters is handed to the opener. False when refused or not started.
bool openReleasePage (const juce::String& address, const ProgramLauncher& launch = desktopOpener());
