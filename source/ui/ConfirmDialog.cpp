/*
 * Implements one reusable in-window confirmation overlay. show stores the action, fills the labels
 * and buttons, covers the parent and takes keyboard focus. confirm and cancel both clear the
 * stored action and hide the overlay, and only confirm runs it. Return, Escape, the two buttons
 * and a press outside the box each lead to one of those two. resized computes the centred box that
 * paint and mouseDown share.
 */
#include "ui/ConfirmDialog.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace
{
    // Shift, Ctrl and Alt count as command modifiers; a key pressed with any of them is left to
    // other handlers.
    bool hasNoCommandModifier (const juce::KeyPress& key)
    {
        const auto mods = key.getModifiers();
        return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    }
}

void ConfirmDialog::ButtonLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // No font fallback on this framework: a Japanese text needs the Japanese face.
    const float size = juce::jmin ((float) button.getHeight() / 2.0f, 15.0f);
    const auto text = button.getButtonText();
    g.setColour (juce::Colour (palette::text));
    g.setFont (containsJapaneseText (text) ? makeJapaneseBoldFont (size) : makeSansFont (size, juce::Font::bold));
    g.drawFittedText (text, 2, 0, juce::jmax (button.getWidth() - 4, 0), button.getHeight(), juce::Justification::centred, 1);
}

ConfirmDialog::ConfirmDialog()
{
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (palette::text));
    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setColour (juce::Label::textColourId, juce::Colour (palette::muted));

    // The labels ignore the mouse so that presses on them reach the overlay's mouseDown, which
    // cancels only outside the box.
    for (auto* label : { &titleLabel, &messageLabel })
    {
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
    for (auto* button : { &cancelButton, &confirmButton })
    {
        button->setLookAndFeel (&buttonLook);
        addAndMakeVisible (*button);
    }
    confirmButton.onClick = [this] { confirm(); };
    cancelButton.onClick = [this] { cancel(); };
    setWantsKeyboardFocus (true);
}

// The buttons point at buttonLook, a member destroyed with this object, so they are detached from
// it first.
ConfirmDialog::~ConfirmDialog()
{
    for (auto* button : { &cancelButton, &confirmButton })
        button->setLookAndFeel (nullptr);
}

void ConfirmDialog::show (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                          const juce::String& cancelText, bool japanese, std::function<void()> action)
{
    // A later show replaces any action still pending from an earlier unanswered question.
    onConfirm = std::move (action);

    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (japanese ? makeJapaneseBoldFont (15.0f) : makeSansFont (15.0f, juce::Font::bold));
    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setFont (japanese ? makeJapaneseFont (13.0f) : makeWideSansFont (12.0f));
    confirmButton.setButtonText (confirmText);
    cancelButton.setButtonText (cancelText);

    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());

    setVisible (true);
    toFront (true);
    grabKeyboardFocus();
}

void ConfirmDialog::confirm()
{
    // The action is moved out and the dialog hidden before it runs, so the action may call show
    // for a new question without that question being cleared afterwards.
    auto action = std::move (onConfirm);
    onConfirm = nullptr;
    setVisible (false);
    if (action)
        action();
}

void ConfirmDialog::cancel()
{
    onConfirm = nullptr;
    setVisible (false);
}

bool ConfirmDialog::keyPressed (const juce::KeyPress& key)
{
    if (! isVisible() || ! hasNoCommandModifier (key))
        return false;

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        cancel();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        // Confirmed here and now, not through a queued click: a second queued click
        // would confirm whatever question the action has just put up.
        confirm();
        return true;
    }
    return false;
}

void ConfirmDialog::mouseDown (const juce::MouseEvent& e)
{
    // The position is converted to this component's coordinates, the space boxBounds is kept in.
    if (! boxBounds.contains (e.getEventRelativeTo (this).getPosition()))
        cancel();
}

void ConfirmDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    // The box is 40 narrower than the overlay but held between 240 and 420: a 600-wide overlay
    // gives 420, a 300-wide one 260, and anything under 280 gives 240.
    const int bw = juce::jlimit (240, 420, w - 40);
    const int x = (w - bw) / 2, y = (h - boxHeight) / 2;
    boxBounds = { x, y, bw, boxHeight };

    titleLabel.setBounds (x + 24, y + 22, bw - 48, 22);
    messageLabel.setBounds (x + 24, y + 54, bw - 48, 52);

    // With bw 420, iw is 372, cancelWidth (372 - 12) / 2 = 180, gap 12, and confirm gets 372 - 180
    // - 12 = 180; an odd remainder goes to confirm.
    const int iw = bw - 48;
    const int cancelWidth = juce::jmin ((iw - 12) / 2, iw);
    const int gap = juce::jmin (iw - cancelWidth, 12);
    cancelButton.setBounds (x + 24, y + 124, cancelWidth, 30);
    confirmButton.setBounds (x + 24 + cancelWidth + gap, y + 124, iw - cancelWidth - gap, 30);
}

void ConfirmDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::dialogDimmer));
    g.setColour (juce::Colour (palette::raised));
    g.fillRoundedRectangle (boxBounds.toFloat(), 8.0f);
    g.setColour (juce::Colour (palette::line));
    g.drawRoundedRectangle (boxBounds.toFloat(), 8.0f, 1.0f);
}
