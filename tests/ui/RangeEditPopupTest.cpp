/*
 * Tests the range edit popup: the text parser, its behaviour inside a call-out box and its layout.
 * The fixture builds a popup whose opening values are -30 and -6 and whose reset values are -36
 * and 0. It hands ownership to an asynchronously launched call-out on a plain parent and records
 * every onApply call. Tests type through the fields' input filter, click the buttons and pump
 * messages so that a closing call-out is really gone before it is checked. The fixture's
 * destructor dismisses any box still open, so none outlives the parent.
 */
#include <gtest/gtest.h>

#include "ui/RangeEditPopup.h"
#include "uisupport/MessagePump.h"
#include "uisupport/MouseEvents.h"

#include <optional>

// The rows show the accepted form: surrounding spaces, an optional sign, digits with at most one
// point, and a trailing "-" that is ignored ("-3-" reads as -3). Bare signs or points, exponents,
// nan, inf and trailing units are all refused.
TEST (RangeNumberParsing, AcceptsNumbersAndRefusesFragments)
{
    struct Row { const char* text; std::optional<float> value; };
    const Row rows[] = {
        { "-40", -40.0f }, { "  -6 ", -6.0f }, { "12.5", 12.5f }, { "+3", 3.0f }, { "-3-", -3.0f },
        { "0", 0.0f }, { ".5", 0.5f },
        { "", std::nullopt }, { "   ", std::nullopt }, { "-", std::nullopt }, { ".", std::nullopt },
        { "-.", std::nullopt }, { "+", std::nullopt }, { "1e3", std::nullopt }, { "nan", std::nullopt },
        { "inf", std::nullopt }, { "-12 dB", std::nullopt },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        const auto parsed = parseRangeNumber (row.text);
        // Presence is asserted before comparing, so a refused string never has its empty optional
        // dereferenced.
        ASSERT_EQ (parsed.has_value(), row.value.has_value());
        if (parsed)
        {
            EXPECT_FLOAT_EQ (*parsed, *row.value);
        }
    }
}

namespace
{
    // The popup as the editor opens it: inside a call-out box on a plain parent.
    struct PopupInCallOut : ::testing::Test
    {
        PopupInCallOut()
        {
            parent.setBounds (0, 0, 600, 400);
            // The arguments are the opening minimum and maximum followed by the values Reset
            // writes, as the tests below show (fields start at -30 and -6; Reset gives -36 and 0).
            auto owned = std::make_unique<RangeEditPopup> (-30.0f, -6.0f, -36.0f, 0.0f,
                                                           RangeEditPopupTexts { "LUFS Display Range", "Min", "Max", "Reset", "Cancel", "OK" });
            // The raw pointer is taken before ownership moves to the call-out. Tests touch it only
            // while callOutOpen() is true.
            popup = owned.get();
            popup->onApply = [this] (float min, float max) { applied.push_back ({ min, max }); };
            // The rectangle is the area of the parent the call-out points at.
            juce::CallOutBox::launchAsynchronously (std::move (owned), { 280, 20, 40, 20 }, &parent);
        }

        ~PopupInCallOut() override
        {
            // Counts down so the loop stays valid if dismissing takes a child away. The pump
            // afterwards lets the closing complete while parent still exists.
            for (int i = parent.getNumChildComponents(); --i >= 0;)
                if (auto* box = dynamic_cast<juce::CallOutBox*> (parent.getChildComponent (i)))
                    box->dismiss();
            uitest::pumpMessages();
        }

        // Replaces a field's text the way typing or pasting does, through the input filter.
        static void type (juce::TextEditor& field, const juce::String& text)
        {
            // Selecting everything first makes the insert replace the whole text.
            // insertTextAtCaret applies the field's input filter, which setText would bypass.
            field.selectAll();
            field.insertTextAtCaret (text);
        }

        // Sends a real mouse click at the button's centre, so the button reacts through its usual
        // mouse handling.
        void press (juce::Button& button) { uitest::click (button, button.getLocalBounds().getCentre().toFloat()); }

        bool callOutOpen() const
        {
            for (int i = 0; i < parent.getNumChildComponents(); ++i)
                if (dynamic_cast<juce::CallOutBox*> (parent.getChildComponent (i)) != nullptr)
                    return true;
            return false;
        }

        juce::Component parent;
        RangeEditPopup* popup = nullptr;   // owned by the call-out; gone once it closes
        std::vector<std::pair<float, float>> applied;
    };
}

TEST_F (PopupInCallOut, OkReportsTypedValuesAsTheyAreAndCloses)
{
    ASSERT_TRUE (callOutOpen());
    EXPECT_EQ (popup->minField.getText(), "-30");
    EXPECT_EQ (popup->maxField.getText(), "-6");

    // "-100.25" is cut to its first six characters, giving "-100.2". In "-1e2" the letter is
    // dropped, leaving "-12".
    type (popup->minField, "-100.25");   // six characters at most
    type (popup->maxField, "-1e2");      // the letter is refused
    EXPECT_EQ (popup->minField.getText(), "-100.2");
    EXPECT_EQ (popup->maxField.getText(), "-12");

    press (popup->okButton);
    // The box closes asynchronously, so messages are pumped before checking that it is gone.
    uitest::pumpMessages();

    ASSERT_EQ (applied.size(), 1u);
    EXPECT_FLOAT_EQ (applied[0].first, -100.2f);
    EXPECT_FLOAT_EQ (applied[0].second, -12.0f);
    EXPECT_FALSE (callOutOpen());
}

TEST_F (PopupInCallOut, UnreadableFieldsFallBackToTheOpeningValuesAndOrderIsKept)
{
    // Each unreadable field falls back to its own opening value independently. onApply has already
    // run when the click returns, before any pumping.
    type (popup->minField, "");
    type (popup->maxField, "-");
    press (popup->okButton);
    ASSERT_EQ (applied.size(), 1u);
    EXPECT_FLOAT_EQ (applied[0].first, -30.0f);
    EXPECT_FLOAT_EQ (applied[0].second, -6.0f);
    uitest::pumpMessages();
    EXPECT_FALSE (callOutOpen());
}

// The values arrive in the order typed; ordering them is left to the receiver of onApply.
TEST_F (PopupInCallOut, MinimumAboveMaximumIsReportedUnswapped)
{
    type (popup->minField, "-3");
    type (popup->maxField, "-40");
    press (popup->okButton);
    ASSERT_EQ (applied.size(), 1u);
    EXPECT_FLOAT_EQ (applied[0].first, -3.0f);
    EXPECT_FLOAT_EQ (applied[0].second, -40.0f);
}

TEST_F (PopupInCallOut, ResetRewritesTheFieldsAndCancelReportsNothing)
{
    type (popup->minField, "-50");
    // Reset overwrites the typed -50 with the reset values but neither applies them nor closes the
    // box.
    press (popup->resetButton);
    EXPECT_EQ (popup->minField.getText(), "-36");
    EXPECT_EQ (popup->maxField.getText(), "0");
    EXPECT_TRUE (callOutOpen());

    press (popup->cancelButton);
    uitest::pumpMessages();
    EXPECT_TRUE (applied.empty());
    EXPECT_FALSE (callOutOpen());
}

// The second popup's texts are given as UTF-8 byte strings; only its height is compared against
// the first.
TEST (RangeEditPopupLayout, JapaneseTitleMakesThePopupTallerAndColumnsSplitTheWidth)
{
    RangeEditPopup english (-30.0f, -6.0f, -36.0f, 0.0f, { "LUFS Display Range", "Min", "Max", "Reset", "Cancel", "OK" });
    RangeEditPopup japanese (-30.0f, -6.0f, -36.0f, 0.0f,
                             { juce::String (juce::CharPointer_UTF8 ("LUFS\xe8\xa1\xa8\xe7\xa4\xba\xe7\xaf\x84\xe5\x9b\xb2")),
                               juce::String (juce::CharPointer_UTF8 ("\xe6\x9c\x80\xe5\xb0\x8f")),
                               juce::String (juce::CharPointer_UTF8 ("\xe6\x9c\x80\xe5\xa4\xa7")),
                               juce::String (juce::CharPointer_UTF8 ("\xe3\x83\xaa\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88")),
                               juce::String (juce::CharPointer_UTF8 ("\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab")), "OK" });

    EXPECT_EQ (english.getWidth(), 232);
    EXPECT_EQ (english.getHeight(), english.getTitleHeight() + 134);
    EXPECT_GT (japanese.getHeight(), english.getHeight());

    // Worked layout: the 232-pixel width minus a 12-pixel margin on each side leaves 208. Two
    // 6-pixel gaps leave 196, split as 65, 65 and 66, so the buttons start at x 12, 83 and 154.
    // The row sits 12 pixels above the bottom and is 28 pixels tall.
    EXPECT_EQ (english.resetButton.getBounds(), juce::Rectangle<int> (12, english.getHeight() - 12 - 28 + 0, 65, 28));
    EXPECT_EQ (english.cancelButton.getX(), 83);
    EXPECT_EQ (english.okButton.getBounds().getX(), 154);
    EXPECT_EQ (english.okButton.getWidth(), 66);
    // The minimum field shares the middle column's x and width. Its top is 12 pixels below the
    // title, and the title starts 12 pixels from the top.
    EXPECT_EQ (english.minField.getBounds(), juce::Rectangle<int> (83, 12 + english.getTitleHeight() + 12, 65, 26));
}
