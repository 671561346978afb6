// Tooltip boxes as the editor's look-and-feel draws them, at the size it gives them in the
// editor window, for three tooltips in English and Japanese.
#include "PictureSet.h"

#include "editor/KestruneEditor.h"
#include "ui/Palette.h"

namespace
{
    // Space in pixels of window background left around the tooltip box on each side.
    constexpr int margin = 12;

    // Makes the role parameter take effect before the editor is built, by flushing the processor's
    // pending asynchronous update.
    void setRole (KestruneProcessor& processor, int role)
    {
        auto* parameter = processor.parameters.getParameter ("role");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) role));
        processor.handleUpdateNowIfNeeded();
    }

    // Searches only the editor's direct children and returns the first that has type Widget and
    // satisfies matches. It returns null when none does.
    template <typename Widget>
    Widget* findChild (KestruneEditor& editor, std::function<bool (Widget&)> matches)
    {
        for (auto* child : editor.getChildren())
            if (auto* widget = dynamic_cast<Widget*> (child); widget != nullptr && matches (*widget))
                return widget;

        return nullptr;
    }

    // The tooltip box the editor's tooltip window would show for `widget` with the pointer at
    // the widget's centre, on a strip of window background.
    void writeTooltip (pictures::PictureWriter& writer, const juce::String& name, KestruneEditor& editor,
                       juce::Component& widget, const juce::String& tip)
    {
        auto& look = editor.getLookAndFeel();
        // The pointer is converted into the editor's coordinates, and the editor's bounds are
        // passed as the parent area, so the box size matches what the tooltip window would use
        // inside the editor.
        const auto pointer = editor.getLocalPoint (&widget, widget.getLocalBounds().getCentre());
        const auto box = look.getTooltipBounds (tip, pointer, editor.getLocalBounds());

        // Only the box's size is kept. For example, a 200 by 40 box gives a 224 by 64 sheet, with
        // 12 pixels of background on each side.
        pictures::PaintedSheet sheet (box.getWidth() + 2 * margin, box.getHeight() + 2 * margin,
                                      [&look, &tip, box] (juce::Graphics& g)
                                      {
                                          g.fillAll (juce::Colour (palette::windowBg));
                                          // The origin is moved so drawTooltip, which paints from
                                          // (0, 0), lands inside the margin.
                                          g.setOrigin ({ margin, margin });
                                          look.drawTooltip (g, tip, box.getWidth(), box.getHeight());
                                      });
        // Written at the writer's default scale of 2.
        writer.write (name, sheet);
    }

    void writeTooltipPictures (pictures::PictureWriter& writer)
    {
        KestruneProcessor vocal;
        setRole (vocal, KestruneProcessor::roleVocal);
        KestruneEditor editor (vocal);

        // The rail mode button is the first one found, the learn button is matched by its text,
        // and the chart is the one whose instMode is false.
        auto* railMode = findChild<RailModeButton> (editor, [] (RailModeButton&) { return true; });
        auto* learn = findChild<ProgressButton> (editor, [] (ProgressButton& b) { return b.getButtonText() == "MATCH TO INST"; });
        auto* chart = findChild<LearnHistoryChart> (editor, [] (LearnHistoryChart& c) { return ! c.instMode; });

        // If any of the three widgets is not found, this area writes no pictures at all, and
        // nothing reports it.
        if (railMode == nullptr || learn == nullptr || chart == nullptr)
            return;

        for (const auto& language : pictures::languages)
        {
            // The language is set before each widget's tooltip text is read in the calls below.
            editor.setTooltipLanguage (language.japanese ? 1 : 0);
            writeTooltip (writer, juce::String ("tooltip-rail-mode-") + language.suffix, editor, *railMode, railMode->getTooltip());
            writeTooltip (writer, juce::String ("tooltip-learn-") + language.suffix, editor, *learn, learn->getTooltip());
            writeTooltip (writer, juce::String ("tooltip-vocal-chart-") + language.suffix, editor, *chart, chart->getTooltip());
        }
    }

    // Adds this function to the registry under "tooltips" during static initialisation.
    const pictures::Registration registration ("tooltips", &writeTooltipPictures);
}
