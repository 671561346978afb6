// The notice of a second INST instance: a ring, a red headline and a muted body, centred.

#include "editor/KestruneEditor.h"

#include "ui/Fonts.h"

#include <algorithm>

// Paints the role-conflict notice. It is centred vertically in `area` but horizontally on the
// whole editor width. A ring-and-dot icon sits 44 units above a red-and-teal headline and a muted
// body, both wrapped to width Z.
void KestruneEditor::paintConflictNotice (juce::Graphics& g, juce::Rectangle<int> area)
{
    const bool japanese = processor.tooltipLang.load() == 1;
    // The partner count is only read while connected; otherwise 0 is passed, which selects the
    // texts for no partners.
    const auto texts = ::getInstStatusText (japanese, true, processor.connected.load() ? processor.partnerCount.load() : 0);

    const auto big = japanese ? makeJapaneseBoldFont (18.0f).withExtraKerningFactor (0.08f)
                              : makeSansFont (15.0f, juce::Font::bold).withExtraKerningFactor (0.16f);
    const auto small = japanese ? makeJapaneseFont (15.5f).withExtraKerningFactor (0.03f)
                                : makeSansFont (13.0f).withExtraKerningFactor (0.02f);
    const auto red = juce::Colour (0xffcc4444);

    const int w = getWidth();
    // Z is the text width: the editor width less 80, kept in 0..520. For example, a width of 972
    // gives 520 and a width of 300 gives 220.
    const int Z = std::max (0, std::min (520, w - 80));
    const auto headline = makeStatusParagraph ({ { texts.lead, red }, { texts.highlight, juce::Colour (0xff7cf2c8) }, { texts.tail, red } },
                                               big, (float) Z);
    const auto body = makeStatusParagraph ({ { texts.body, juce::Colour (0xff828d85) } }, small, (float) Z);
    juce::TextLayout headlineLayout, bodyLayout;
    headlineLayout.createLayout (headline, (float) Z, 10000000.0f);
    bodyLayout.createLayout (body, (float) Z, 10000000.0f);
    const float hd = headlineLayout.getHeight(), bd = bodyLayout.getHeight();

    const int cx = w / 2;
    // The block (a 44-unit icon row, the headline, a 12-unit gap and the body) is centred on the
    // area's middle. For example, an area from 46 that is 540 tall, with hd 20 and bd 40, gives
    // 316 - 116 / 2 = 258.
    const float y = (float) (area.getY() + area.getHeight() / 2) - (hd + 44.0f + 12.0f + bd) / 2.0f;
    g.setColour (juce::Colour (0xff7e7f83));
    g.drawEllipse ((float) cx - 14.0f, y, 28.0f, 28.0f, 1.4f);
    // The 5-unit dot sits at the ring's centre: the ring spans y..y+28, so the dot's top is y + 14
    // - 2.5.
    g.fillEllipse ((float) cx - 2.5f, y + 14.0f - 2.5f, 5.0f, 5.0f);

    const float left = (float) cx - (float) Z / 2.0f;
    headlineLayout.draw (g, { left, y + 44.0f, (float) Z, hd });
    bodyLayout.draw (g, { left, y + 44.0f + hd + 12.0f, (float) Z, bd });
}
