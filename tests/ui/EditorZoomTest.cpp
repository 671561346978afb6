// The editor's zoom: stored per user, kept in 0.5..2, multiplied by the host's display scale,
// applied as the editor's transform (never as a size), and shared by all open editors when
// linked. The grip zooms by real mouse events.

#include "editor/KestruneEditor.h"
#include "persistence/AppSettings.h"
#include "uisupport/MouseEvents.h"
#include "uisupport/ScopedTempHome.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

// Reaches the editor's resize grip so the tests can send mouse events straight to it.
struct KestruneEditorTestAccess
{
    static juce::Component& grip (KestruneEditor& e) { return e.resizeGrip; }
};

namespace
{
// A namespace-scope object, so it lasts the whole test run and the settings the tests store go
// under that scoped home.
const uitest::ScopedTempHome home;

// mat00 is the transform's x scale. Under the uniform scale the editor applies, it equals the
// total zoom.
float transformScale (const juce::Component& c) { return c.getTransform().mat00; }

class EditorZoom : public ::testing::Test
{
protected:
    // AppSettings is a shared instance that outlives each test, so every test starts again from
    // zoom 1 and linked zoom.
    void SetUp() override
    {
        settings().setEditorZoom (1.0f);
        settings().setZoomLinked (true);
    }

    static AppSettings& settings() { return *AppSettings::getInstance(); }

    // Two processors let two editors be open at once. The unique_ptrs let a test choose when each
    // editor opens and closes.
    KestruneProcessor firstProcessor, secondProcessor;
    std::unique_ptr<KestruneEditor> first, second;
};

TEST_F (EditorZoom, OpensAtTheStoredZoomAsATransformNotASize)
{
    settings().setEditorZoom (1.5f);
    first = std::make_unique<KestruneEditor> (firstProcessor);

    EXPECT_FLOAT_EQ (first->getUserZoom(), 1.5f);
    EXPECT_FLOAT_EQ (transformScale (*first), 1.5f);
    // The size stays the unscaled 972 x 612 even at zoom 1.5. The grip tests below measure their
    // drags against these numbers.
    EXPECT_EQ (first->getWidth(), 972);
    EXPECT_EQ (first->getHeight(), 612);
}

TEST_F (EditorZoom, StoredZoomOfOneAppliesNoTransform)
{
    first = std::make_unique<KestruneEditor> (firstProcessor);
    EXPECT_TRUE (first->getTransform().isIdentity());
}

TEST_F (EditorZoom, RequestedZoomIsKeptInRange)
{
    first = std::make_unique<KestruneEditor> (firstProcessor);

    // Values below 0.5 become 0.5 and values above 2 become 2. NaN falls back to 1, and the
    // transform always shows the value actually applied.
    for (auto [requested, applied] : { std::pair { 0.3f, 0.5f }, std::pair { 3.0f, 2.0f }, std::pair { 1.25f, 1.25f },
                                       std::pair { std::numeric_limits<float>::quiet_NaN(), 1.0f } })
    {
        first->applyZoom (requested);
        EXPECT_FLOAT_EQ (first->getUserZoom(), applied) << requested;
        EXPECT_FLOAT_EQ (transformScale (*first), applied) << requested;
    }
}

TEST_F (EditorZoom, HostScaleMultipliesTheUserZoomAndKeepsIt)
{
    settings().setEditorZoom (1.2f);
    first = std::make_unique<KestruneEditor> (firstProcessor);

    first->setScaleFactor (1.5f);
    // The transform is user zoom times host scale, here 1.2 x 1.5 = 1.8. The stored user zoom
    // stays 1.2.
    EXPECT_NEAR (transformScale (*first), 1.8f, 1.0e-5f);
    EXPECT_FLOAT_EQ (first->getUserZoom(), 1.2f);

    first->setScaleFactor (1.0f);
    EXPECT_NEAR (transformScale (*first), 1.2f, 1.0e-5f);
}

TEST_F (EditorZoom, HostScaleThatIsNotAPositiveNumberIsIgnored)
{
    first = std::make_unique<KestruneEditor> (firstProcessor);
    first->setScaleFactor (1.5f);

    // Zero, negative, NaN and infinite scales are each rejected, so the last good scale of 1.5
    // stays in both the stored value and the transform.
    for (float bad : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        first->setScaleFactor (bad);
        EXPECT_FLOAT_EQ (first->getHostScale(), 1.5f) << bad;
        EXPECT_FLOAT_EQ (transformScale (*first), 1.5f) << bad;
    }
}

TEST_F (EditorZoom, StoredZoomReachesEveryOpenEditorWhenLinked)
{
    first = std::make_unique<KestruneEditor> (firstProcessor);
    second = std::make_unique<KestruneEditor> (secondProcessor);
    // Only the second editor gets host scale 2, so after the linked zoom of 1.25 its transform is
    // 2 x 1.25 = 2.5.
    second->setScaleFactor (2.0f);

    first->setEditorZoom (1.25f);

    EXPECT_FLOAT_EQ (settings().getEditorZoom(), 1.25f);
    EXPECT_FLOAT_EQ (first->getUserZoom(), 1.25f);
    EXPECT_FLOAT_EQ (second->getUserZoom(), 1.25f);
    EXPECT_FLOAT_EQ (transformScale (*second), 2.5f) << "the other editor keeps its own host scale";
}

TEST_F (EditorZoom, UnlinkedZoomStaysWithItsEditor)
{
    settings().setZoomLinked (false);
    first = std::make_unique<KestruneEditor> (firstProcessor);
    second = std::make_unique<KestruneEditor> (secondProcessor);

    first->setEditorZoom (0.75f);

    EXPECT_FLOAT_EQ (settings().getEditorZoom(), 0.75f);
    EXPECT_FLOAT_EQ (first->getUserZoom(), 0.75f);
    EXPECT_FLOAT_EQ (second->getUserZoom(), 1.0f);
}

TEST_F (EditorZoom, ClosedEditorsLeaveTheOpenList)
{
    first = std::make_unique<KestruneEditor> (firstProcessor);
    second = std::make_unique<KestruneEditor> (secondProcessor);
    // The list follows construction order.
    EXPECT_EQ (KestruneEditor::getOpenEditors(), (std::vector<KestruneEditor*> { first.get(), second.get() }));

    // Destroying an editor takes it off the list, so the zoom that follows reaches only the live
    // editor.
    first.reset();
    EXPECT_EQ (KestruneEditor::getOpenEditors(), (std::vector<KestruneEditor*> { second.get() }));

    second->setEditorZoom (1.5f);
    EXPECT_FLOAT_EQ (second->getUserZoom(), 1.5f);
}

// A drag event at `position` (grip coordinates) of a press made at `pressedAt`.
void dragTo (juce::Component& grip, juce::Point<float> pressedAt, juce::Point<float> position)
{
    // The event has the left button held, the grip as both event and originating component,
    // pressedAt as the press position, one click, and is marked as dragged.
    const auto now = juce::Time::getCurrentTime();
    grip.mouseDrag (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                      juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                      juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                      juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                      juce::MouseInputSource::defaultTiltY, &grip, &grip, now, pressedAt, now, 1, true));
}

TEST_F (EditorZoom, GripDragZoomsThisEditorAndStoresOnRelease)
{
    first = std::make_unique<KestruneEditor> (firstProcessor);
    second = std::make_unique<KestruneEditor> (secondProcessor);
    auto& grip = KestruneEditorTestAccess::grip (*first);
    const juce::Point<float> press { 7.0f, 7.0f };

    // The press comes first so the grip has a start point for the drag.
    uitest::mouseDown (grip, press);
    dragTo (grip, press, press + juce::Point<float> (100.0f, 100.0f));

    // ((1072 / 972) + (712 / 612)) / 2 = 1.133..., in steps of 0.005.
    EXPECT_NEAR (first->getUserZoom(), 1.135f, 1.0e-5f);
    // During the drag the zoom stays local: the linked editor and the stored setting keep 1.0.
    EXPECT_FLOAT_EQ (second->getUserZoom(), 1.0f) << "only this editor while dragging";
    EXPECT_FLOAT_EQ (settings().getEditorZoom(), 1.0f) << "nothing stored while dragging";

    // Only the release stores the zoom, and being linked it reaches the second editor.
    uitest::mouseUp (grip, press);
    EXPECT_NEAR (settings().getEditorZoom(), 1.135f, 1.0e-5f);
    EXPECT_NEAR (second->getUserZoom(), 1.135f, 1.0e-5f);
}

TEST_F (EditorZoom, GripDragAlongOneAxis)
{
    first = std::make_unique<KestruneEditor> (firstProcessor);
    auto& grip = KestruneEditorTestAccess::grip (*first);
    const juce::Point<float> press { 7.0f, 7.0f };

    uitest::mouseDown (grip, press);
    dragTo (grip, press, press + juce::Point<float> (100.0f, 0.0f));
    uitest::mouseUp (grip, press);

    // Width 1072 / 972 = 1.1029 and height 612 / 612 = 1. Their mean, 1.0514, lands on 1.05 in
    // steps of 0.005.
    EXPECT_NEAR (first->getUserZoom(), 1.05f, 1.0e-5f);
}
} // namespace
