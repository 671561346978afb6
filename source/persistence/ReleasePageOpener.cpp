#include "ReleasePageOpener.h"

#include "DetachedLaunch.h"
#include "WebAddressRules.h"

ProgramLauncher desktopOpener()
{
    return [] (const juce::StringArray& arguments)
    {
       #if JUCE_LINUX || JUCE_BSD
        // The opener hands the page to the browser and ends; the system reaps it.
        return launchDetached (arguments);
       #else
        return juce::URL (arguments[arguments.size() - 1]).launchInDefaultBrowser();
       #endif
    };
}

bool openReleasePage (const juce::String& address, const ProgramLauncher& launch)
{
    if (! webaddress::isSafeHttpsAddress (address) || launch == nullptr)
        return false;

    return launch (juce::StringArray { "xdg-open", address });
}
