/*
 * Builds processor states for save and load tests. setParameter and parameterValue work in plain
 * units. learnedSection and fillRichState move stored fields away from their defaults, and
 * saveState and loadState round-trip through the processor's state calls. The wrapXml and stateXml
 * helpers build blobs by hand, so edited or malformed input can be fed to setStateInformation.
 * testNameOf and changeStamps name the rows of table-driven tests and take a snapshot of the
 * change stamps.
 */
#include "StateFixtures.h"

#include "engine/processor/ParameterIds.h"

#include <cctype>

namespace statefixtures
{
    void setParameter (KestruneProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        // The assert only acts in debug builds.
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float parameterValue (KestruneProcessor& processor, const juce::String& id)
    {
        // Reads the raw atomic value, which is already in plain units.
        return processor.parameters.getRawParameterValue (id)->load();
    }

    SectionState learnedSection (float selfLufs, float partnerLufs, uint64_t customGeneration)
    {
        SectionState s;
        s.frozen = true;
        s.selfLufs = selfLufs;
        s.partnerLufs = partnerLufs;
        // The gain is partner minus self: self -23 and partner -17 give +6 dB.
        s.gainDb = partnerLufs - selfLufs;
        // These values are exact binary fractions, so after a round trip they can be compared
        // without a tolerance.
        s.seconds = 12.5f;
        s.analysisSeconds = 11.25f;
        s.trimStart = 0.125f;
        s.trimEnd = 0.875f;
        s.selfHistory = { 1.0e-3, 2.0e-3, 3.0e-3 };
        s.partnerHistory = { 4.0e-2, 5.0e-2 };
        s.selfFrames = std::make_shared<const std::vector<AnalysisFrame>> (std::vector<AnalysisFrame> { { 0.5, 4800 }, { 0.25, 4800 } });
        s.partnerFrames = std::make_shared<const std::vector<AnalysisFrame>> (std::vector<AnalysisFrame> { { 1.5, 4800 } });
        // The custom frames carry the caller's generation; fillRichState passes 7, the same number
        // it gives setCustomWeighting.
        s.customSelfFrames = std::make_shared<const std::vector<CustomRmsFrame>> (
            std::vector<CustomRmsFrame> { { 0.75, 4800, customGeneration }, { 0.5, 4800, customGeneration } });
        s.customPartnerFrames = std::make_shared<const std::vector<CustomRmsFrame>> (
            std::vector<CustomRmsFrame> { { 2.0, 4800, customGeneration } });
        return s;
    }

    void fillRichState (KestruneProcessor& p)
    {
        setParameter (p, ParameterIds::role, 2.0f);
        setParameter (p, ParameterIds::section, 3.0f);
        setParameter (p, ParameterIds::targetLufs, -14.0f);
        setParameter (p, ParameterIds::instOffset, 1.5f);
        for (int i = 0; i < KestruneProcessor::numSectionSlots; ++i)
            setParameter (p, KestruneProcessor::makeOffsetParameterId (i), 0.5f * (float) (i - 8));

        auto weighting = makeFlatCustomWeighting();
        weighting.bands[2].enabled = true;
        weighting.bands[2].gainDb = 3.5;
        p.measMode.store (2);
        p.setCustomWeighting (weighting, 4.5f, 7);

        {
            // Section data and INST analysis fields are written under sectionLock.
            const std::lock_guard<std::mutex> lock (p.sectionLock);
            p.sections[0] = learnedSection (-23.0f, -17.0f, 7);
            p.sections[3] = learnedSection (-30.0f, -18.5f, 7);
            p.sections[3].locked = true;
            p.sections[5].bypass = true;
            p.sections[5].linkGroup = 2;
            p.instHistory = { 0.01, 0.02, 0.03 };
            p.instTrimStart = 0.25f;
            p.instTrimEnd = 0.75f;
            p.instAnalysisSeconds = 33.5f;
        }
        // offsetCache is refreshed from the offset parameters set above, so the two agree.
        for (int i = 0; i < KestruneProcessor::numSectionSlots; ++i)
            p.offsetCache[(size_t) i].store (p.getSectionOffsetDb (i));

        p.instFrozen = true;
        p.instMeasuredLufs = -21.25f;
        p.instMatchGain = 7.25f;
        p.instTargetUiOpen = false;
        p.linkOffsets = true;
        p.showTooltips = true;
        p.tooltipLang = 0;
        p.meterDispMode = 2;
        p.hiddenVocalMask = 5;
        {
            const std::lock_guard<std::mutex> lock (p.partnerLock);
            // The name holds quotes, an ampersand, angle brackets, a tab and multi-byte UTF-8, all
            // of which the saved state must escape and restore.
            p.instanceName = juce::String::fromUTF8 ("Lead \"Vox\" & <\xe3\x83\x9c\xe3\x83\xbc\xe3\x82\xab\xe3\x83\xab>\tdbl");
        }

        // Slot B starts as a snapshot of the current set-up. It then differs in offset 0, section
        // 1 and the INST frozen flag.
        auto slotB = p.captureSnapshot();
        slotB.offsets[0] = 6.0f;
        slotB.sections[1] = learnedSection (-26.0f, -20.0f, 7);
        slotB.instFrozen = false;
        p.abSlots[1] = slotB;
    }

    Blob saveState (KestruneProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        const auto* bytes = static_cast<const uint8_t*> (block.getData());
        return Blob (bytes, bytes + block.getSize());
    }

    void loadState (KestruneProcessor& processor, const Blob& blob)
    {
        processor.setStateInformation (blob.data(), (int) blob.size());
    }

    Blob wrapXmlWithLength (const std::string& xmlText, int32_t lengthField)
    {
        // The length follows the four marker bytes in little-endian order: 300 is written as 2C 01
        // 00 00.
        Blob blob { 0x56, 0x43, 0x32, 0x21 };
        // A negative field is reinterpreted as unsigned, so -1 is written as FF FF FF FF, a length
        // that matches no text.
        const auto length = (uint32_t) lengthField;
        for (int shift = 0; shift < 32; shift += 8)
            blob.push_back ((uint8_t) (length >> shift));
        blob.insert (blob.end(), xmlText.begin(), xmlText.end());
        // The trailing zero byte is not counted in the length that wrapXml writes.
        blob.push_back (0);
        return blob;
    }

    Blob wrapXml (const std::string& xmlText)
    {
        return wrapXmlWithLength (xmlText, (int32_t) xmlText.size());
    }

    std::string stateXml (const std::string& paramElements, const std::string& appliedAttributes,
                          const std::string& appliedChildren)
    {
        // With empty params and appliedAttributes a="1", the body is <params><applied
        // a="1"></applied></params>.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<params>" + paramElements + "<applied "
               + appliedAttributes + ">" + appliedChildren + "</applied></params>";
    }

    std::string testNameOf (const char* description)
    {
        std::string name;
        bool upper = true;
        // Only the first letter after a non-alphanumeric character is upper-cased, and other
        // characters keep their case: "loads old state, v2" becomes "LoadsOldStateV2".
        for (const char* c = description; *c != 0; ++c)
        {
            if (std::isalnum ((unsigned char) *c))
            {
                name += upper ? (char) std::toupper ((unsigned char) *c) : *c;
                upper = false;
            }
            else
            {
                upper = true;
            }
        }
        return name;
    }

    std::vector<int64_t> changeStamps (const KestruneProcessor& processor)
    {
        std::vector<int64_t> stamps;
        // The bound is inclusive, so the result holds one more stamp than numSectionSlots.
        for (int i = 0; i <= KestruneProcessor::numSectionSlots; ++i)
            stamps.push_back (processor.getSectionChangeStamp (i));
        return stamps;
    }
}
