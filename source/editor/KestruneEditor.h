#pragma once

#include "customweighting/CustomWeightedRmsEditor.h"
#include "editor/InstStatus.h"
#include "editor/SectionRowState.h"
#include "engine/processor/KestruneProcessor.h"
#include "persistence/EditorUpdateLink.h"
#include "persistence/ReleasePageOpener.h"
#include "ui/ButtonLooks.h"
#include "ui/CallbackComponents.h"
#include "ui/ChevronNavButton.h"
#include "ui/FlatLookAndFeel.h"
#include "ui/HoverEditLabel.h"
#include "ui/IconButton.h"
#include "ui/LearnHistoryChart.h"
#include "ui/MeterBars.h"
#include "ui/OffsetSliderLF.h"
#include "ui/OffsetSliderWithTicks.h"
#include "ui/PrimaryCtaButton.h"
#include "ui/ProgressButton.h"
#include "ui/RClickButton.h"
#include "ui/RailModeButton.h"
#include "ui/ResizeGrip.h"
#include "ui/RoleTabButton.h"
#include "ui/SectionRowButton.h"
#include "ui/SettingsMenuLF.h"
#include "ui/SquareCallOutBoxLF.h"
#include "ui/SvgIconButton.h"
#include "ui/TabLooks.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The plug-in's editor window. Its component size is fixed (972 x 612 plus the partner meter
// strip); the user's zoom and the host's display scale act through its transform. Everything
// here runs on the message thread; the audio thread's values are only polled by the timer.
class KestruneEditor : public juce::AudioProcessorEditor,
                       public juce::Timer,
                       public juce::ChangeListener
{
public:
    using HoverEditLabel = ::HoverEditLabel;
    using PrimaryCtaButton = ::PrimaryCtaButton;
    using OffsetSliderWithTicks = ::OffsetSliderWithTicks;
    using ClickCatcher = ::ClickCatcher;

    explicit KestruneEditor (KestruneProcessor&);
    ~KestruneEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void setScaleFactor (float newScale) override;
    void parentHierarchyChanged() override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    // Every open editor of the process, in the order they were opened.
    static std::vector<KestruneEditor*>& getOpenEditors();

    void setSectionCount (int count);
    SectionRowState computeSectionRowState (int index) const;
    bool refreshSectionRows();

    // Zoom: applyZoom changes this editor only; setEditorZoom stores the zoom and, when the
    // zoom is linked, hands it to every other open editor.
    void applyZoom (float zoom);
    void setEditorZoom (float zoom);
    float getUserZoom() const noexcept { return userZoom; }
    float getHostScale() const noexcept { return hostScale; }
    int meterAreaWidth() const;

    void updateRoleVisibility();
    bool showsMatchingControls() const;
    void refreshRoleTabTexts();
    juce::String getVocalDisplayName() const;
    // In-place renaming of a VOCAL instance over its tab.
    void beginNameEdit();
    void endNameEdit (bool commit);
    void styleNameEditor();
    InstStatusLayout layoutInstStatus (juce::Rectangle<int> area) const;
    static InstStatusText getInstStatusText (bool japanese, bool roleConflict, int vocalCount);

    // Moves the selected section by `delta` (-1 or +1) within the section count.
    void stepSection (int delta);
    // Binds the offset slider to the offset parameter of `section`.
    void attachOffsetSlider (int section);

    // Opens a call-out over `area` (editor coordinates), closing the one opened before.
    void showCallOut (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area);
    juce::Component* getOpenCallOut() const { return openCallOut.getComponent(); }
    // Where a call-out opened from `control` is anchored: its bounds in the top-level window.
    juce::Rectangle<int> callOutAnchorOf (juce::Component& control) const;

    // The time the refresh reads (learn button pulses); tests drive it by hand.
    std::function<juce::uint32()> refreshClock = [] { return juce::Time::getMillisecondCounter(); };

    // Texts of menus and popups: the Japanese one when this instance's tooltip language is 1.
    juce::String pickLanguageText (const char* english, const char* japanese) const;

    // The meter column: captions after the measurement and display modes, the display ranges,
    // the rail button's menu and the two call-outs.
    void refreshMeterCaptions();
    void applyMeterRange();
    void applyLearnRange();
    juce::PopupMenu buildMeterDisplayMenu();
    void showMeterDisplayMenu();
    void onMeterDisplayMenuResult (int id);
    // Anchors are in the coordinates of the top-level window.
    void showRmsTimePopup (juce::Rectangle<int> anchor);
    void showRangePopup (bool meterRange, juce::Rectangle<int> anchor);

    // The gear's menus (left and right click) and the update button's menu. Each is built by a
    // function of its own; a result arrives later and acts only while this editor exists.
    juce::PopupMenu buildSettingsMenu();
    juce::PopupMenu buildMeasurementMenu();
    juce::PopupMenu buildUpdateMenu();
    void showSettingsMenu();
    void showMeasurementMenu();
    void showUpdateMenu();
    void onSettingsMenuResult (int id);
    void onMeasurementMenuResult (int id);
    void onUpdateMenuResult (int id, juce::String releaseUrl);
    void refreshUpdateIndicator();
    void openCustomWeightingOverlay();

    // Tooltip language and the tooltip window.
    void setTooltipLanguage (int lang);
    void applyTooltipLanguage (int lang);
    void rebuildTooltipWindow();

    // Starts the desktop's web page opener (manual, release page); tests put their own here.
    ProgramLauncher pageOpener = desktopOpener();
    // The user manual's address, a build setting; empty disables "Open manual".
    juce::String manualAddress = builtManualAddress();
    static juce::String builtManualAddress();

    int getShownPartnerCount() const noexcept { return shownPartnerCount; }
    int getAppliedSectionCount() const noexcept { return appliedSectionCount; }

private:
    friend struct KestruneEditorTestAccess;

    // Constructor steps, in the order they run.
    void buildRoleControls();
    void buildMeterBars();
    void buildSectionSidebar();
    void buildMeterControls();
    void buildSectionTableHeaders();
    void buildVocalPanel();
    void buildInstPanel();
    void buildSectionTable();
    void buildHistoryControls();
    void buildTitleBar();
    std::unique_ptr<juce::DrawableButton> makeTitleButton (const juce::String& name, const char* svgResource);
    void wireNameEditor();
    void wireControlActions();
    void wireOffsetGestures();
    void wireMeterClicks();
    void wireChartTrims();
    void wireMenusAndPopups();
    void showTrim (LearnHistoryChart& chart, const LearnChartData& data);
    void readStoredZoom();
    void wireResizeGrip();
    void clearOwnLookAndFeels();
    void toggleUpdateChecksOnLaunch();
    void dismissOwnMenus();

    // Layout, called only by resized().
    void layoutTitleBar();
    void layoutMeterRail (juce::Rectangle<int>& area);
    void layoutSectionArea (juce::Rectangle<int>& area);
    void layoutVocalPanel (juce::Rectangle<int>& area);
    void layoutInstTargetPanel (juce::Rectangle<int>& area);
    void layoutInstStatusButton();
    void clearVocalLayout();
    void clearInstTargetLayout();
    void layoutFooter();
    void layoutSectionRow (int index, int& y, int& remaining, int rowWidth);
    void clearSectionRow (int index);
    void placeGainColumn (juce::Rectangle<int> column, juce::Component& caption, juce::Component& value, juce::Component& unit);
    void placeInstLufsValue (bool instLearning);
    void placeValueAndUnit (juce::Rectangle<int> valueArea, juce::Component& value, juce::Component& unit);

    // The window's size: 972 x 612 plus the partner strip, held while a host has not yet put
    // the window on screen (see EditorWindowSize.cpp).
    bool mayChangeSize() const;
    void applyWindowSize();

    // Refresh steps of the timer: each compares with what is shown and repaints only changes.
    int countShownPartners();
    void refreshPartnerMeters();
    void rebuildPartnerMeters();
    static juce::Colour partnerColour (size_t position);
    void collectShownPartners (std::vector<std::shared_ptr<LinkSlot>>& out);
    void partnerMeterClicked (size_t position, bool shift);
    void refreshVocalMeters();
    void refreshPartnerStrip (int mode, int display);
    void refreshSectionTable();
    void refreshSectionCells (int row, const SectionRowState& state);
    void refreshSectionInfo (bool learningShown);
    void placeVocalValues (bool learningShown);
    void refreshHistoryControls();
    void refreshAbControls();
    void refreshLearnButton (bool rowsChanged);
    void refreshVocalChart (bool learningShown);
    void refreshInstTargetPanel (bool instLearning);
    void refreshInstChart (bool instLearning);
    void refreshInstMeters();
    void refreshLinkStatus();

    // Typed values of the three editable fields.
    void applyTypedSectionOffset();
    void applyTypedTargetLufs();
    void applyTypedInstOffset();
    void selectSection (int section);
    void wireSectionRowButtons (int row);
    void wireAllSectionsButtons();

    // The INST status view (plain status or role conflict).
    InstStatusLayout layoutInstStatusFor (juce::Rectangle<int> area, bool roleConflict) const;
    juce::Rectangle<int> instStatusArea() const;
    bool showsInstStatus() const;
    void paintInstStatus (juce::Graphics&);

    // Painting of the section list, captions, the quick start guide and the conflict notice.
    struct GuideColumn { float y = 0.0f, lineHeight = 0.0f, bulletX = 0.0f, bulletRadius = 4.5f, textX = 0.0f, textWidth = 0.0f; };
    void drawSectionBadge (juce::Graphics&, juce::Rectangle<int> box, int index, float fontSize) const;
    static void drawMiniLevelBar (juce::Graphics&, juce::Rectangle<float> bar, float level, float gainDb, bool showLevel);
    void drawMeterCaption (juce::Graphics&, const MeterBarBase& meter, const juce::String& text, bool hasScale, bool scaleAtRight) const;
    static void drawCaptionText (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area);
    static float drawGuideBullet (juce::Graphics&, const juce::TextLayout& item, GuideColumn& column);
    void paintMeterCaptions (juce::Graphics&);
    void paintSectionList (juce::Graphics&);
    void drawQuickStartGuide (juce::Graphics&, juce::Rectangle<int> area);
    void paintConflictNotice (juce::Graphics&, juce::Rectangle<int> area);

    void applyEditorTransform();
    int currentRole() const;
    bool isShownSectionLearning() const;

    //==============================================================================
    KestruneProcessor& processor;
    std::unique_ptr<CustomWeightedRmsEditor> customWeightingOverlay; // built on first use, destroyed last
    OffsetSliderWithTicks offsetSlider;
    RoleTabButton instTabButton { "INST" }, vocalTabButton { "VOCAL" };
    juce::TextButton englishButton { "English" }, japaneseButton { "Japanese" };
    juce::TextEditor nameEditor;
    juce::String nameAtEditStart;
    ClickCatcher nameEditClickCatcher;
    std::array<SectionRowButton, 16> sectionButtons;
    juce::Viewport sectionListViewport;
    CallbackComponent sectionListContent;
    ChevronNavButton prevSectionButton { false }, nextSectionButton { true };
    juce::Label allRowLabel;
    SvgIconButton allBypassButton, allResetButton, allLinkButton, allLockButton;
    int allLinkGroup = 0;
    std::array<SectionRowState, 17> sectionRowStates {};

    struct LearnTimeHold { float seconds = 0.0f; int32_t section = -1; int32_t ticks = 0; };
    struct MatchGainHold { float gainDb = 0.0f; bool held = false; int32_t ticks = 0; };
    LearnTimeHold learnTimeHold;
    std::array<MatchGainHold, 16> matchGainHolds {};
    std::array<int32_t, 16> learnEndHolds {};

    juce::TextButton linkAllButton { "Link All" };
    ProgressButton learnButton { "Learn" };
    juce::TextButton abButton { "A/B" }, abCopyButton { "A > B" };
    juce::Label offsetSliderLabel, sectionColumnLabel, sectionsTitleLabel, vocalMeterModeCaption, instMeterModeCaption,
        vocalMeterCaption, instMeterCaption;
    RailModeButton railModeButton;
    int32_t lastCaptionDisplayMode = -1, lastCaptionMeasurementMode = -1;
    float lastCaptionRmsTime = -1.0f;
    bool meterCaptionsOutdated() const; // the modes or RMS time differ from those last applied

    struct ChartKey { int32_t section = -1; int64_t changeStamp = 0; int32_t mode = 0; float rmsTime = 0.0f; int64_t generation = 0; bool valid = false; };
    ChartKey vocalChartKey;

    juce::Label linkStatusLabel;
    std::array<std::array<juce::Label, 16>, 7> sectionCells;
    std::array<SvgIconButton, 16> rowBypassButtons, rowResetButtons, rowLinkButtons, rowLockButtons;
    std::array<juce::Rectangle<int>, 16> rowBadgeRects, rowMiniBarRects, rowRects;
    juce::Rectangle<int> sidebarHeaderRect;
    int32_t lastLearningSection = -1;
    std::unique_ptr<juce::DrawableButton> undoButton, redoButton, sidebarButton;
    bool sidebarVisible = true;
    std::unique_ptr<juce::Drawable> brandLogo, titleArtwork;
    std::array<juce::Label, 10> tableHeaderLabels;

    juce::Label sectionHeadingLabel, sectionLinkTagLabel, learnStatusLabel, vocalLufsCaption, instLufsCaption,
        vocalLufsValueLabel, instLufsValueLabel, vocalLufsUnitLabel, instLufsUnitLabel, gainDetailCaption,
        matchGainCaption, matchGainValueLabel, matchGainUnitLabel, offsetGainCaption, offsetGainUnitLabel;
    HoverEditLabel vocalOffsetField;
    juce::Label totalGainCaption, totalGainValueLabel, totalGainUnitLabel;
    juce::Rectangle<int> vocalBadgeRect, vocalValuesRect, vocalGainRect;
    LearnHistoryChart vocalChart;

    PrimaryCtaButton setTargetButton { juce::String (juce::CharPointer_UTF8 ("SET INST TARGET LUFS\xe2\x80\xa6")) },
        backToStatusButton { "BACK TO INST STATUS" };
    ProgressButton instLearnButton { "Learn" };
    juce::Label targetLufsCaption, targetInstLufsCaption;
    HoverEditLabel targetLufsField;
    juce::Label targetLufsUnitLabel, targetInstLufsUnitLabel, targetInstLufsValueLabel, targetMatchGainCaption,
        targetMatchGainValueLabel, targetMatchGainUnitLabel, instOffsetCaption, instOffsetUnitLabel;
    HoverEditLabel instOffsetField;
    juce::Label targetTotalGainCaption, targetTotalGainValueLabel, targetTotalGainUnitLabel;
    OffsetSliderWithTicks instOffsetSlider;
    LearnHistoryChart instChart;
    juce::Rectangle<int> instValuesRect, instGainRect, instValueFullRect, instValueRect, instUnitRect;
    struct InstChartCache { bool valid = false; int64_t changeStamp = 0; bool wasLearning = false; };
    InstChartCache instChartCache;

    VocalMeterBar vocalMeter;
    InstMeterBar instMeter;
    std::vector<std::unique_ptr<VocalMeterBar>> partnerMeters;
    std::vector<juce::String> partnerNames, lastPaintedPartnerNames;
    std::vector<int32_t> partnerNumbers, lastPaintedPartnerNumbers;
    int32_t shownPartnerCount = 0;
    int32_t lastPaintedOwnVocalNumber = -1;

    ResizeGrip resizeGrip;
    float gripStartZoom = 1.0f, gripStartWidth = 0.0f, gripStartHeight = 0.0f;
    float hostScale = 1.0f;
    float userZoom = 1.0f;

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> offsetAttachment, instOffsetAttachment;
    std::unique_ptr<juce::ParameterAttachment> roleAttachment, sectionAttachment;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    IconButton settingsButton;
    RClickButton updateButton { "Update" };

    EditorUpdateLink updateLink { *this }; // after the widgets, before the look-and-feels

    FlatLookAndFeel lookAndFeel;
    BellLookAndFeel bellLookAndFeel;
    OffsetSliderLF offsetSliderLF;
    LinkAllLF linkAllLF;
    ABToggleLF abToggleLF;
    TitleBtnLF titleBtnLF;
    RoleTabLF roleTabLF;
    LangToggleLF langToggleLF;
    SettingsMenuLF settingsMenuLF;
    SquareCallOutBoxLF squareCallOutBoxLF;

    juce::Component::SafePointer<juce::Component> openCallOut;
    int32_t meterCaptionTop = 0;
    juce::Rectangle<int> sidebarRect;
    int32_t lastRole = -1, lastRoleConflict = -1, lastTargetPanelState = -1;
    int32_t appliedSectionCount = -1;
    int32_t offsetSliderSection = -1;
    int32_t shownSection = 0;
    int32_t lastAbSlot = -1;
    bool chartWasLearning = false;
    // The row state each row's cells were last written from; a row whose state and holds are
    // unchanged is not formatted again.
    struct RenderedRow { SectionRowState row; float storedSeconds = 0.0f; bool valid = false; };
    std::array<RenderedRow, 16> renderedRows {};
    int32_t infoLearningShown = -1; // the learn state the VOCAL values were last styled for
    int32_t chartSection = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestruneEditor)
};
