// Where every widget of the editor goes, per role and panel state. Rectangles are sliced from
// fixed insets, gaps and heights in component units; widgets the current role does not use get
// empty bounds.

#include "editor/KestruneEditor.h"

#include "editor/EditorGeometry.h"
#include "editor/EditorTexts.h"

#include "ui/Fonts.h"

#include <algorithm>

using Rect = juce::Rectangle<int>;

namespace
{
// The title band and footer heights here are also used by the meter rail, footer and
// language-button placement.
constexpr int titleBandHeight = 46;
constexpr int footerHeight = 26;
// The sidebar width is taken from the left of the content area whenever the sidebar is shown.
constexpr int sidebarWidth = 296;
// The vertical space budgeted per section row: a 48-unit row plus a 2-unit gap, used to size the
// scrolling content.
constexpr int rowPitch = 50;

// Written as !(a == b) so that NaN always counts as differing and triggers a repaint.
bool differs (float a, float b) { return ! (a == b); }

// The row's figures sit on a shared baseline and leave every click to the row button.
void styleRowCell (juce::Label& cell, float fontHeight)
{
    cell.setFont (makeMonoFont (fontHeight, juce::Font::bold));
    // Figures may shrink horizontally to 55% before being cut, which keeps long values inside
    // narrow cells.
    cell.setMinimumHorizontalScale (0.55f);
    cell.setJustificationType (juce::Justification::bottomLeft);
    cell.setBorderSize ({});
    cell.setInterceptsMouseClicks (false, false);
}
} // namespace

// The rail widens by one partner bar and gap for each partner currently shown.
int KestruneEditor::meterAreaWidth() const
{
    return editorgeometry::meterRailWidth (shownPartnerCount);
}

bool KestruneEditor::isShownSectionLearning() const
{
    // Returns false when there is no link slot or the shown section is out of range, before any
    // entry is read.
    const auto slot = processor.linkSlot;
    return slot != nullptr && shownSection >= 0 && shownSection < KestruneProcessor::numSectionSlots
           && slot->vocalEntries[(size_t) shownSection].learning.load();
}

void KestruneEditor::resized()
{
    const int W = getWidth(), H = getHeight();

    layoutTitleBar();

    // Leaves a 12-unit margin on every side, then removes 48 for the title row; each layout step
    // below slices from what remains.
    Rect area (12, 12, std::max (0, W - 24), std::max (0, H - 24));
    area.removeFromTop (48);
    // Cleared here so that only layoutSectionArea can set it again during this pass.
    sidebarRect = {};

    const auto role = currentRole();

    if (role == KestruneProcessor::roleVocal)
    {
        // The order matters because each step removes from `area`: first the rail on the right,
        // then the sidebar on the left, then the panel in the middle.
        layoutMeterRail (area);
        layoutSectionArea (area);
        sectionColumnLabel.setVisible (false);
        layoutVocalPanel (area);
        area.removeFromTop (14);
        clearInstTargetLayout();
    }
    else
    {
        clearVocalLayout();
        // An INST without a conflict gets either the target panel or the status button; a conflict
        // or any other role gets neither.
        const bool inst = role == KestruneProcessor::roleInst && ! processor.roleConflict.load();

        if (inst && processor.instTargetUiOpen.load())
        {
            layoutMeterRail (area);
            layoutInstTargetPanel (area);
        }
        else
        {
            clearInstTargetLayout();

            if (inst)
                layoutInstStatusButton();
        }
    }

    // The footer is placed from the full editor size, independent of `area`.
    layoutFooter();

    if (englishButton.isVisible() || japaneseButton.isVisible())
    {
        // The language buttons sit 16 below the title band, right-aligned. With W 972, Japanese is
        // at x 886 and English at 818.
        const int y = std::min (H, titleBandHeight) + 16;
        japaneseButton.setBounds (W - 86, y, 70, 21);
        englishButton.setBounds (W - 154, y, 62, 21);
    }
    else
    {
        japaneseButton.setBounds ({});
        englishButton.setBounds ({});
    }

    // The overlay, when visible, covers the whole editor.
    if (customWeightingOverlay != nullptr && customWeightingOverlay->isVisible())
        customWeightingOverlay->setBounds (0, 0, W, H);

    // Rows are refreshed after layout because their cells have just been moved or emptied.
    refreshSectionRows();
}

//==============================================================================
void KestruneEditor::layoutTitleBar()
{
    const int W = getWidth(), H = getHeight();
    // The band is reduced by 8 across and 2 down; with H 612 this gives a row 42 tall, so buttons
    // are bh = 28 high.
    auto row = Rect (0, 0, W, std::min (H, titleBandHeight)).reduced (8, 2);
    const int hh = row.getHeight();
    const int bh = 2 * hh / 3;

    // Each call slices its width from the right of the row; a null component still takes its
    // width.
    const auto takeFromRight = [&row, bh] (juce::Component* component, int width)
    {
        const auto slot = row.removeFromRight (width);

        if (component != nullptr)
            component->setBounds (slot.withSizeKeepingCentre (width, bh));
    };

    // From right to left: settings, a gap of 4, redo, undo, a gap of 10, A/B copy, a gap of 6,
    // then A/B.
    takeFromRight (&settingsButton, 24);
    row.removeFromRight (4);

    if (redoButton != nullptr)
        takeFromRight (redoButton.get(), 28);

    if (undoButton != nullptr)
        takeFromRight (undoButton.get(), 28);

    row.removeFromRight (10);
    takeFromRight (&abCopyButton, 52);
    row.removeFromRight (6);
    takeFromRight (&abButton, 52);

    if (sidebarButton != nullptr)
    {
        row.removeFromRight (6);
        const auto slot = row.removeFromRight (28);
        // The sidebar button's slot is always reserved, but the button gets empty bounds outside
        // the VOCAL role.
        sidebarButton->setBounds (currentRole() == KestruneProcessor::roleVocal ? slot.withSizeKeepingCentre (28, bh) : Rect());
    }

    // Tabs are at most 30 tall; with hh 42 this gives th 30 and ty (42 - 30) / 2 + 2 = 8.
    const int th = std::min (hh, 30);
    const int ty = (hh - th) / 2 + 2;
    // The tab x positions are fixed and do not follow the editor width.
    vocalTabButton.setBounds (418, ty, 68, th);
    instTabButton.setBounds (486, ty, 68, th);

    if (nameEditor.isVisible())
    {
        // While a name is being edited, the editor takes the vocal tab's bounds and a catcher
        // covers the whole editor.
        nameEditor.setBounds (vocalTabButton.getBounds());
        nameEditClickCatcher.setBounds (0, 0, W, H);
    }
}

void KestruneEditor::layoutFooter()
{
    const int W = getWidth(), H = getHeight();
    // The grip is 14 x 14 in the bottom-right corner, shrunk when the editor is smaller than that.
    resizeGrip.setBounds (W - std::min (W, 14), H - std::min (H, 14), std::min (W, 14), std::min (H, 14));

    const int y = H - std::min (H, footerHeight);
    const int height = std::min (H, footerHeight);
    // r is the right edge left for the status label, starting 18 in from the right.
    int r = W - std::min (W, 18);

    if (updateButton.isVisible())
    {
        // The update button takes up to 236 to the left of r, followed by a 6-unit gap. With W
        // 972, r goes 954 to 718 (the button's x), then to 712.
        const int u = std::min (r, 236);
        r -= u;
        updateButton.setBounds (r, y, u, height);
        r -= std::min (r, 6);
    }
    else
    {
        updateButton.setBounds ({});
    }

    // The label runs from x 12 to r; the min calls keep its width at zero or above on tiny
    // editors.
    linkStatusLabel.setBounds (std::min (r, 12), y, r - std::min (r, 12), height);
}

//==============================================================================
void KestruneEditor::layoutMeterRail (Rect& area)
{
    const int W = getWidth(), H = getHeight();
    // Meter captions start 31 below the top of the content area.
    meterCaptionTop = area.getY() + 31;

    const int R = meterAreaWidth();
    area.removeFromRight (R);
    const int x0 = W - std::min (W, R);
    const int iw = std::max (0, std::min (W, R) - 20);
    // The mode button spans the rail less a 10-unit inset on each side.
    railModeButton.setBounds (x0 + 10, area.getY() + 3, iw, 22);

    const int top = std::min (H, titleBandHeight);
    const int b = H - top - std::min (H - top, footerHeight);
    const int c = std::max (0, b - 16);
    // Bars start 8 + up to 58 below the title band and end 8 above the footer. With H 612, my is
    // 112 and mh is 466.
    const int my = top + 8 + std::min (c, 58);
    const int mh = c - std::min (c, 58);

    struct Item
    {
        juce::Component* bar;
        int barWidth;
        bool hasScale, hasGap;
        int margin;
    };

    // The first two bars are 38 wide and never gapped; only the first carries a 22-unit scale.
    std::vector<Item> items { { &vocalMeter, 38, true, false, 0 }, { &instMeter, 38, false, false, 0 } };
    const int pw = editorgeometry::partnerBarWidth (static_cast<int> (partnerMeters.size()));

    for (auto& partner : partnerMeters)
    {
        // The width is written and repainted only when it differs.
        if (differs (partner->barWidth, (float) pw))
        {
            partner->barWidth = (float) pw;
            partner->repaint();
        }

        // Partners get a 5-unit margin on each side, so their bounds, and so their clickable area,
        // are wider than the drawn bar.
        partner->hitMargin = 5;
        items.push_back ({ partner.get(), pw, false, true, 5 });
    }

    // The total width of the group. For example, 2 partners (pw 30) give 60 + 38 + 2 * 40 = 178.
    int total = 0;
    for (const auto& item : items)
        total += item.barWidth + (item.hasScale ? 22 : 0) + (item.hasGap ? 10 : 0);

    // The group is centred within the inner width; when it is wider than that, it starts at the
    // left inset.
    int x = x0 + 10 + std::max (0, (iw - total) / 2);

    for (const auto& item : items)
    {
        if (item.hasGap)
            x += 10;

        const int width = item.barWidth + (item.hasScale ? 22 : 0);
        // Bounds start margin units early and are 2 * margin wider, while x advances by the bare
        // width.
        item.bar->setBounds (x - item.margin, my, width + 2 * item.margin, mh);
        x += width;
    }
}

//==============================================================================
void KestruneEditor::layoutSectionArea (Rect& area)
{
    // The section count is clamped to the available slots.
    const int n = std::clamp (processor.numSections.load(), 0, KestruneProcessor::numSectionSlots);

    // With the sidebar hidden, its rectangles and components are emptied and `area` keeps its full
    // width.
    if (! sidebarVisible)
    {
        sidebarRect = {};
        sidebarHeaderRect = {};

        for (juce::Component* component : std::initializer_list<juce::Component*> {
                 &sectionsTitleLabel, &allRowLabel, &allBypassButton, &allResetButton, &allLinkButton, &allLockButton,
                 &sectionListViewport, &sectionListContent })
            component->setBounds ({});

        return;
    }

    // The sidebar takes 296 units from the left of `area`; its rectangles start at x 0 and span
    // the sidebar's width.
    const auto sb = area.removeFromLeft (sidebarWidth);
    const int sbW = sb.getWidth();
    const int bottomGap = std::min (area.getHeight(), 14);
    // The header is 28 tall above a 14-unit bottom gap, both limited by the area's height.
    const int hd = std::min (area.getHeight() - bottomGap, 28);
    sidebarHeaderRect = { 0, area.getY(), sbW, hd };
    sidebarRect = { 0, area.getY() + hd, sbW, area.getHeight() - bottomGap - hd };

    // Within the 12-unit insets, the title takes 72 on the left. On the right: a 12 pad, 70 for
    // four 16-unit icons with 2-unit gaps, a 6 gap, then the 28-unit "all" label.
    auto header = sidebarHeaderRect.reduced (12, 2);
    sectionsTitleLabel.setBounds (header.removeFromLeft (72));
    header.removeFromRight (12);
    auto icons = header.removeFromRight (70);
    header.removeFromRight (6);
    allRowLabel.setBounds (header.removeFromRight (28));

    for (auto* button : { &allBypassButton, &allResetButton, &allLinkButton, &allLockButton })
    {
        button->setBounds (icons.removeFromLeft (16).withSizeKeepingCentre (16, 16));
        icons.removeFromLeft (2);
    }

    const int rule = std::min (sidebarRect.getHeight(), 1);
    // A 1-unit rule is taken off the top; the bottom edge stays where it was.
    sidebarRect.setTop (sidebarRect.getY() + rule); // the bottom edge stays

    sectionListViewport.setBounds (sidebarRect);
    // The content is 8 units narrower than the viewport.
    const int lw = sbW > 8 ? sbW - 8 : 0;
    // The content is at least as tall as the view, otherwise n * 50 + 6; for example, 10 rows give
    // 506.
    const int ch = std::max (sidebarRect.getHeight(), n * rowPitch + 6);
    const auto viewY = sectionListViewport.getViewPositionY();
    sectionListContent.setBounds (0, 0, lw, ch);
    // The previous scroll position is kept but clamped to the new range; 506 of content in a 400
    // view allows 0..106.
    sectionListViewport.setViewPosition (0, std::clamp (viewY, 0, std::max (0, ch - sidebarRect.getHeight())));

    // Rows start at x 12, so their width leaves 12 on each side.
    const int rw = std::max (0, lw - 24);
    int y = 1;
    // remaining shrinks with each row and gap, so rows never reach past the content's bottom.
    int remaining = std::max (0, ch - 1);

    for (int i = 0; i < KestruneProcessor::numSectionSlots; ++i)
    {
        if (i >= n)
        {
            // Slots at or beyond n are emptied so that no stale row stays clickable.
            clearSectionRow (i);
            continue;
        }

        layoutSectionRow (i, y, remaining, rw);

        // A 2-unit gap goes between rows, with none after the last.
        if (i < n - 1)
        {
            const int gap = std::min (remaining, 2);
            y += gap;
            remaining -= gap;
        }
    }
}

void KestruneEditor::layoutSectionRow (int index, int& y, int& remaining, int rowWidth)
{
    const auto i = (size_t) index;
    // The row is 48 tall, or less when space runs out; y and remaining are advanced through the
    // references.
    const int rh = std::min (remaining, 48);
    const Rect row (12, y, rowWidth, rh);
    y += rh;
    remaining -= rh;
    rowRects[i] = row;
    sectionButtons[i].setBounds (row);

    auto rest = row.reduced (4, 4);
    const int ih = rest.getHeight();
    const int innerY = rest.getY();
    // The 28-unit badge is centred vertically; x 16 is the row's x of 12 plus the 4-unit inset.
    rowBadgeRects[i] = { 16 + (std::min (rest.getWidth(), 28) - 28) / 2, innerY + (ih - 28) / 2, 28, 28 };
    rest.removeFromLeft (28);
    rest.removeFromLeft (8);

    // Four 16-unit icons with 2-unit gaps fill the 70 units on the right, in the same order as the
    // header's icons.
    auto iconSlot = rest.removeFromRight (70);
    for (auto* buttons : { &rowBypassButtons, &rowResetButtons, &rowLinkButtons, &rowLockButtons })
    {
        (*buttons)[i].setBounds (iconSlot.removeFromLeft (16).withSizeKeepingCentre (16, 16));
        iconSlot.removeFromLeft (2);
    }

    rest.removeFromRight (6);
    // The 25-unit text block (20 of text, then a 3-unit mini bar at +22) is centred in the row.
    const int ty = innerY + (ih - 25) / 2;
    rowMiniBarRects[i] = { rest.getX(), ty + 22, rest.getWidth(), 3 };

    auto text = rest.withY (ty + 2).withHeight (20);
    // Cells 0, 1 and 6 run left to right; cell 6 takes what remains, and cell 4 gets no space.
    sectionCells[0][i].setBounds (text.removeFromLeft (34));
    text.removeFromLeft (12);
    sectionCells[1][i].setBounds (text.removeFromLeft (30));
    text.removeFromLeft (12);
    sectionCells[6][i].setBounds (text);
    sectionCells[4][i].setBounds ({});
    // Styling is reapplied on every layout pass.
    styleRowCell (sectionCells[0][i], 14.0f);
    styleRowCell (sectionCells[1][i], 14.0f);
    styleRowCell (sectionCells[6][i], 16.0f);
}

void KestruneEditor::clearSectionRow (int index)
{
    const auto i = (size_t) index;
    sectionButtons[i].setBounds ({});

    // These are the columns row layout uses; columns 2, 3 and 5 are emptied in layoutVocalPanel.
    for (auto column : { 0, 1, 4, 6 })
        sectionCells[(size_t) column][i].setBounds ({});

    for (auto* buttons : { &rowBypassButtons, &rowResetButtons, &rowLinkButtons, &rowLockButtons })
        (*buttons)[i].setBounds ({});

    rowBadgeRects[i] = rowMiniBarRects[i] = rowRects[i] = {};
}

//==============================================================================
void KestruneEditor::placeValueAndUnit (Rect valueArea, juce::Component& value, juce::Component& unit)
{
    // The 182-unit block (138 for the value plus 44 for the unit) is centred. The unit is lifted
    // by textBaselineOffset for the 39 and 16 sizes.
    const int vx = valueArea.getX() + (valueArea.getWidth() - 182) / 2;
    const int o = textBaselineOffset (39.0f, 16.0f);
    value.setBounds (vx, valueArea.getY(), 138, valueArea.getHeight());
    unit.setBounds (vx + 138, valueArea.getY() - o, 44, valueArea.getHeight());
}

void KestruneEditor::layoutVocalPanel (Rect& area)
{
    // Table headers, the link tag and cell columns 2, 3 and 5 get no place in this layout.
    for (auto& label : tableHeaderLabels)
        label.setBounds ({});

    sectionLinkTagLabel.setBounds ({});

    for (auto column : { 2, 3, 5 })
        for (auto& cell : sectionCells[(size_t) column])
            cell.setBounds ({});

    // Each half is the area width less the 10-unit gap between the two halves, divided by two.
    const int half = (area.getWidth() - 10) / 2;

    // The 44-unit header holds, in order: previous 18, badge 38, next 18, a gap of 8, and the
    // learn button over the right half. Heading and status are stacked in what lies between.
    auto h1 = area.removeFromTop (44);
    prevSectionButton.setBounds (h1.removeFromLeft (18).withSizeKeepingCentre (18, 38));
    vocalBadgeRect = h1.removeFromLeft (38).withSizeKeepingCentre (38, 38);
    nextSectionButton.setBounds (h1.removeFromLeft (18).withSizeKeepingCentre (18, 38));
    h1.removeFromLeft (8);
    learnButton.setBounds (h1.removeFromRight (half).withSizeKeepingCentre (half, 40));
    sectionHeadingLabel.setBounds (h1.removeFromTop (22));
    learnStatusLabel.setBounds (h1.removeFromTop (22));

    area.removeFromTop (12);
    auto values = area.removeFromTop (90);
    vocalValuesRect = values;
    const auto left = values.removeFromLeft (half);
    values.removeFromLeft (10);
    // While the shown section learns, each value label spans the full 182 and the unit labels keep
    // their bounds.
    const bool learning = isShownSectionLearning();

    for (auto [box, caption, value, unit] : { std::tuple { left, &vocalLufsCaption, &vocalLufsValueLabel, &vocalLufsUnitLabel },
                                              std::tuple { values, &instLufsCaption, &instLufsValueLabel, &instLufsUnitLabel } })
    {
        auto inner = box.reduced (14, 12);
        caption->setBounds (inner.removeFromTop (20));

        // Learning widens the value to 182, the same span as the value plus unit.
        if (learning)
            value->setBounds (inner.getX() + (inner.getWidth() - 182) / 2, inner.getY(), 182, inner.getHeight());
        else
            placeValueAndUnit (inner, *value, *unit);
    }

    area.removeFromTop (12);
    // The 118-unit gain box holds three columns of caption and value over a 22-unit slider, with
    // an 8-unit gap between them.
    const auto gain = area.removeFromTop (118);
    vocalGainRect = gain;
    gainDetailCaption.setBounds ({});
    auto inner = gain.reduced (14, 12);
    const auto slider = inner.removeFromBottom (22);
    inner.removeFromBottom (8);
    const int c = inner.getWidth() / 3;
    placeGainColumn (inner.removeFromLeft (c), matchGainCaption, matchGainValueLabel, matchGainUnitLabel);
    placeGainColumn (inner.removeFromLeft (c), offsetGainCaption, vocalOffsetField, offsetGainUnitLabel);
    placeGainColumn (inner, totalGainCaption, totalGainValueLabel, totalGainUnitLabel);
    offsetSlider.setBounds (slider.reduced (10, 0));

    area.removeFromTop (12);
    // With the 12-unit gaps, the panel uses 526 units in total; with H 612 the area left after the
    // margins and title row is 540.
    vocalChart.setBounds (area.removeFromTop (226));
    area.removeFromTop (12);
    linkAllButton.setBounds ({});
}

void KestruneEditor::placeGainColumn (Rect column, juce::Component& caption, juce::Component& value, juce::Component& unit)
{
    auto c = column.reduced (10, 0);
    caption.setBounds (c.removeFromTop (20));
    // The 122-unit block (92 for the value plus 30 for the unit) is centred, with the unit lifted
    // by the 36/17 baseline offset.
    const int vx = c.getX() + (c.getWidth() - 122) / 2;
    const int o2 = textBaselineOffset (36.0f, 17.0f);
    value.setBounds (vx, c.getY(), 92, c.getHeight());
    unit.setBounds (vx + 92, c.getY() - o2, 30, c.getHeight());
}

//==============================================================================
void KestruneEditor::layoutInstTargetPanel (Rect& area)
{
    const int half = (area.getWidth() - 10) / 2;
    auto h1 = area.removeFromTop (44);
    // The back button takes the left half and the learn button the right half; the target button
    // is not used in this panel.
    backToStatusButton.setBounds (h1.removeFromLeft (half).withSizeKeepingCentre (half, 40));
    instLearnButton.setBounds (h1.removeFromRight (half).withSizeKeepingCentre (half, 40));
    setTargetButton.setBounds ({});

    area.removeFromTop (12);
    auto values = area.removeFromTop (90);
    instValuesRect = values;
    auto left = values.removeFromLeft (half).reduced (14, 12);
    values.removeFromLeft (10);
    auto right = values.reduced (14, 12);

    targetInstLufsCaption.setBounds (left.removeFromTop (20));
    const int vx = left.getX() + (left.getWidth() - 182) / 2;
    const int o = textBaselineOffset (39.0f, 16.0f);
    // Both value rectangles are stored so that placeInstLufsValue can switch with learning on each
    // refresh without a full layout.
    instValueFullRect = { vx, left.getY(), 182, left.getHeight() };
    instValueRect = { vx, left.getY(), 138, left.getHeight() };
    instUnitRect = { vx + 138, left.getY() - o, 44, left.getHeight() };
    // Placed here for the current learning state; refreshInstTargetPanel calls the same function
    // on every tick.
    placeInstLufsValue (processor.instLearnRunning.load());

    targetLufsCaption.setBounds (right.removeFromTop (20));
    // The target field and its unit use the same centred 182-unit block as the measured value.
    placeValueAndUnit (right, targetLufsField, targetLufsUnitLabel);

    area.removeFromTop (12);
    const auto gain = area.removeFromTop (118);
    instGainRect = gain;
    auto inner = gain.reduced (14, 12);
    const auto slider = inner.removeFromBottom (22);
    inner.removeFromBottom (8);
    const int c = inner.getWidth() / 3;
    placeGainColumn (inner.removeFromLeft (c), targetMatchGainCaption, targetMatchGainValueLabel, targetMatchGainUnitLabel);
    placeGainColumn (inner.removeFromLeft (c), instOffsetCaption, instOffsetField, instOffsetUnitLabel);
    placeGainColumn (inner, targetTotalGainCaption, targetTotalGainValueLabel, targetTotalGainUnitLabel);
    instOffsetSlider.setBounds (slider.reduced (10, 0));

    area.removeFromTop (12);
    instChart.setBounds (area.removeFromTop (226));
}

void KestruneEditor::placeInstLufsValue (bool instLearning)
{
    // While learning, the value takes the full 182-unit rectangle and the unit is hidden and
    // emptied.
    if (instLearning)
    {
        targetInstLufsValueLabel.setBounds (instValueFullRect);
        targetInstLufsUnitLabel.setBounds ({});
        targetInstLufsUnitLabel.setVisible (false);
    }
    else
    {
        targetInstLufsValueLabel.setBounds (instValueRect);
        targetInstLufsUnitLabel.setBounds (instUnitRect);
        targetInstLufsUnitLabel.setVisible (true);
    }
}

// The INST status block between the title band and the footer; its button goes under the texts.
void KestruneEditor::layoutInstStatusButton()
{
    // Uses the same layout that painting uses, so the button stays aligned with the drawn texts.
    setTargetButton.setBounds (layoutInstStatus (instStatusArea()).buttonArea);
}

//==============================================================================
void KestruneEditor::clearVocalLayout()
{
    sidebarRect = {};
    sidebarHeaderRect = {};

    for (juce::Component* component : std::initializer_list<juce::Component*> {
             &sectionListViewport, &allRowLabel, &allBypassButton, &allResetButton, &allLinkButton, &allLockButton,
             &sectionsTitleLabel, &offsetSlider, &linkAllButton, &learnButton, &vocalMeter, &vocalMeterCaption,
             &vocalMeterModeCaption, &instMeter, &instMeterCaption, &instMeterModeCaption, &railModeButton,
             &sectionHeadingLabel, &sectionLinkTagLabel, &learnStatusLabel, &vocalLufsCaption, &instLufsCaption,
             &vocalLufsValueLabel, &instLufsValueLabel, &vocalLufsUnitLabel, &instLufsUnitLabel, &gainDetailCaption,
             &matchGainCaption, &matchGainValueLabel, &matchGainUnitLabel, &offsetGainCaption, &offsetGainUnitLabel,
             &vocalOffsetField, &totalGainCaption, &totalGainValueLabel, &totalGainUnitLabel, &vocalChart })
        component->setBounds ({});

    // Covers the first 16 rows' buttons, all used cell columns and icon buttons, whatever the
    // current section count.
    for (size_t i = 0; i < 16; ++i)
    {
        sectionButtons[i].setBounds ({});

        for (auto column : { 0, 1, 2, 4, 5, 6 })
            sectionCells[(size_t) column][i].setBounds ({});

        for (auto* buttons : { &rowBypassButtons, &rowResetButtons, &rowLinkButtons, &rowLockButtons })
            (*buttons)[i].setBounds ({});
    }

    for (auto& label : tableHeaderLabels)
        label.setBounds ({});

    // Cleared so that nothing stays painted in the VOCAL panel's rectangles.
    vocalBadgeRect = vocalValuesRect = vocalGainRect = {};
}

void KestruneEditor::clearInstTargetLayout()
{
    for (juce::Component* component : std::initializer_list<juce::Component*> {
             &instLearnButton, &targetLufsCaption, &targetInstLufsCaption, &targetLufsUnitLabel, &targetInstLufsUnitLabel,
             &targetInstLufsValueLabel, &targetMatchGainCaption, &targetMatchGainValueLabel, &targetMatchGainUnitLabel,
             &instOffsetCaption, &instOffsetUnitLabel, &targetTotalGainCaption, &targetTotalGainValueLabel,
             &targetTotalGainUnitLabel, &targetLufsField, &instOffsetField, &instOffsetSlider, &instChart,
             &setTargetButton, &backToStatusButton })
        component->setBounds ({});

    // The INST panel's background rectangles are emptied along with its widgets.
    instValuesRect = instGainRect = {};
}
