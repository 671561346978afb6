// The title bar (link status, Link All, gear, update button, grip), the history controls
// (A/B, copy, undo, redo, sidebar) and the in-place renaming of a VOCAL instance.
#include "editor/KestruneEditor.h"

#include "persistence/AppSettings.h"
#include "ui/Fonts.h"
#include "ui/SvgAssets.h"

#include <algorithm>

namespace
{
const juce::Colour titleIconColour { 0xffeaefe9 };
const juce::Colour brandGrey { 0xff7e7f83 };
} // namespace

void KestruneEditor::buildHistoryControls()
{
    abButton.setClickingTogglesState (true);
    abButton.setLookAndFeel (&abToggleLF);
    // A toggled-on button selects slot 1 and a toggled-off one slot 0.
    abButton.onClick = [this] { processor.switchAbSlot (abButton.getToggleState() ? 1 : 0); };

    abCopyButton.setLookAndFeel (&titleBtnLF);
    abCopyButton.onClick = [this] { processor.copyToOtherAbSlot(); };

    addAndMakeVisible (abButton);
    addAndMakeVisible (abCopyButton);

    brandLogo = loadSvgResource ("brand_logo_svg", brandGrey);
    titleArtwork = loadSvgResource ("title_text_svg", titleIconColour);

    undoButton = makeTitleButton ("undo", "undo_icon_svg");
    undoButton->onClick = [this] { processor.undo(); };
    addAndMakeVisible (*undoButton);

    redoButton = makeTitleButton ("redo", "redo_icon_svg");
    redoButton->onClick = [this] { processor.redo(); };
    addAndMakeVisible (*redoButton);

    // The sidebar starts in the state saved in the app settings.
    sidebarVisible = AppSettings::getInstance()->getSidebarVisible();
    sidebarButton = makeTitleButton ("sidebar", "panelleft_svg");
    sidebarButton->setClickingTogglesState (true);
    sidebarButton->setToggleState (sidebarVisible, juce::dontSendNotification);
    // A click saves the new state, then updates visibility before relayout so resized works with
    // the right set of components.
    sidebarButton->onClick = [this]
    {
        sidebarVisible = sidebarButton->getToggleState();
        AppSettings::getInstance()->setSidebarVisible (sidebarVisible);
        updateRoleVisibility();
        resized();
        repaint();
    };
    addAndMakeVisible (*sidebarButton);
}

std::unique_ptr<juce::DrawableButton> KestruneEditor::makeTitleButton (const juce::String& name, const char* svgResource)
{
    auto button = std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageOnButtonBackground);

    // When the resource does not load, the button is left without an image.
    if (auto picture = loadSvgResource (svgResource, titleIconColour))
        button->setImages (picture.get()); // the button keeps its own copy

    button->setEdgeIndent (6);
    button->setLookAndFeel (&titleBtnLF);
    return button;
}

void KestruneEditor::buildTitleBar()
{
    linkStatusLabel.setJustificationType (juce::Justification::centredLeft);
    linkStatusLabel.setFont (makeSansFont (11.5f).withExtraKerningFactor (0.07f));
    linkStatusLabel.setBorderSize ({ 0, 0, 0, 0 });
    addAndMakeVisible (linkStatusLabel);

    linkAllButton.setClickingTogglesState (true);
    // The button starts from the processor's current link state without firing onClick.
    linkAllButton.setToggleState (processor.linkOffsets.load(), juce::dontSendNotification);
    linkAllButton.onClick = [this]
    {
        const bool linked = linkAllButton.getToggleState();

        // An undo snapshot is taken before the store so undo restores the previous state. Nothing
        // is recorded when the button already agrees with the processor.
        if (linked != processor.linkOffsets.load())
        {
            processor.pushUndoSnapshot();
            processor.linkOffsets.store (linked);
        }
    };
    addChildComponent (linkAllButton); // shown by the role visibility

    attachOffsetSlider (processor.getCurrentSection());
    addAndMakeVisible (settingsButton);

    // Each look-and-feel is assigned only when it differs from the current one, so calling this
    // again does not re-apply it.
    if (&updateButton.getLookAndFeel() != &bellLookAndFeel)
        updateButton.setLookAndFeel (&bellLookAndFeel);
    if (&offsetSlider.getLookAndFeel() != &offsetSliderLF)
        offsetSlider.setLookAndFeel (&offsetSliderLF);
    if (&linkAllButton.getLookAndFeel() != &linkAllLF)
        linkAllButton.setLookAndFeel (&linkAllLF);

    updateButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffe0922f));
    addChildComponent (updateButton); // the update indicator shows it once an update is known

    wireResizeGrip();
    addAndMakeVisible (resizeGrip);
    wireNameEditor();
    rebuildTooltipWindow();
}

//==============================================================================
void KestruneEditor::wireNameEditor()
{
    vocalTabButton.onDoubleClick = [this] { beginNameEdit(); };
    nameEditor.onReturnKey = [this] { endNameEdit (true); };
    nameEditor.onEscapeKey = [this] { endNameEdit (false); };
    nameEditor.onFocusLost = [this] { endNameEdit (true); };
    nameEditor.onTextChange = [this] { styleNameEditor(); };
    nameEditClickCatcher.onClick = [this] { endNameEdit (true); };
}

void KestruneEditor::beginNameEdit()
{
    // Only a VOCAL instance can be renamed.
    if (currentRole() != KestruneProcessor::roleVocal)
        return;

    nameAtEditStart = getVocalDisplayName();
    const auto size = std::min ((float) vocalTabButton.getHeight() * 0.5f, 15.0f);
    nameEditor.setFont (makeSansFont (size, juce::Font::bold).withExtraKerningFactor (0.12f));
    nameEditor.setBounds (vocalTabButton.getBounds());
    nameEditor.setText (nameAtEditStart, false);
    // The tab's own text is cleared while the editor covers it; the underline set in
    // styleNameEditor takes its place.
    vocalTabButton.setButtonText ({});

    // The catcher covers the whole editor, so a click anywhere outside the text field commits the
    // edit.
    nameEditClickCatcher.setBounds (0, 0, getWidth(), getHeight());
    nameEditClickCatcher.setVisible (true);
    nameEditClickCatcher.toFront (false);
    nameEditor.setVisible (true);
    styleNameEditor();
    nameEditor.toFront (false);
    nameEditor.grabKeyboardFocus();
    nameEditor.moveCaretToEnd();
}

void KestruneEditor::endNameEdit (bool commit)
{
    // This guard runs first, so a second call, such as the focus loss after Return, changes
    // nothing.
    if (! nameEditor.isVisible())
        return;

    nameEditClickCatcher.setVisible (false);
    // Surrounding spaces are trimmed before the name is compared and stored.
    const auto text = nameEditor.getText().trim();

    // An empty name is stored too: the tab then shows the automatic one.
    if (commit && text != nameAtEditStart)
        processor.setInstanceName (text);

    nameEditor.setVisible (false); // the focus loss this causes finds the editor hidden
    vocalTabButton.underlineText = {};
    refreshRoleTabTexts();
    repaint();
}

void KestruneEditor::styleNameEditor()
{
    const auto size = std::min ((float) vocalTabButton.getHeight() * 0.5f, 15.0f);
    // The font follows the typed text, so it switches when Japanese characters are entered or
    // removed.
    const auto font = containsJapaneseText (nameEditor.getText())
                          ? makeJapaneseBoldFont (size + 3.0f)
                          : makeSansFont (size, juce::Font::bold).withExtraKerningFactor (0.12f);
    nameEditor.applyFontToAllText (font);

    // The tab's text is hidden under the editor: its underline follows the name being typed.
    // A change message that arrives after the edit ended leaves the tab alone.
    if (! nameEditor.isVisible())
        return;

    const auto typed = nameEditor.getText().trim();
    // While the field is blank, the underline keeps the name the edit started from.
    vocalTabButton.underlineText = typed.isNotEmpty() ? typed : nameAtEditStart;
    vocalTabButton.repaint();
}
