// orvalen-pictures: paints the plug-in's UI pieces in their states, in English and Japanese
// where text appears, into PNG files, without a display. Usage: orvalen-pictures [folder]
#include "PictureSet.h"

#include <iostream>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;

    const auto folder = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                 : juce::File (KESTRUNE_PICTURES_DIR);

    std::cout << "Writing pictures of the UI into " << folder.getFullPathName() << "\n";
    pictures::PictureWriter writer (folder);
    pictures::writeAll (writer);
    std::cout << writer.written() << " pictures in " << folder.getFullPathName() << "\n";
    return writer.written() > 0 ? 0 : 1;
}
