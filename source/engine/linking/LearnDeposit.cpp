#include "engine/linking/LearnDeposit.h"

#include "engine/meters/CustomRmsMeter.h"
#include "engine/meters/LufsMeter.h"

std::unique_ptr<LearnDeposit> LearnDeposit::makeWithRoom()
{
    auto deposit = std::make_unique<LearnDeposit>();
    deposit->blockEnergies.reserve (reservedBlocks);
    deposit->frames = std::make_shared<std::vector<AnalysisFrame>>();
    deposit->frames->reserve (reservedBlocks + 1);
    deposit->customFrames = std::make_shared<std::vector<CustomRmsFrame>>();
    deposit->customFrames->reserve (CustomRmsMeter::historyCapacity + 1);
    return deposit;
}

void LearnDeposit::fillFrom (const LufsMeter& lufsMeter, const CustomRmsMeter* rmsMeter, float measuredSeconds)
{
    level = lufsMeter.getIntegratedLufs();
    seconds = measuredSeconds;
    sampleCount = lufsMeter.getSampleCount();

    const auto& blocks = lufsMeter.getBlockEnergies();
    blockEnergies.assign (blocks.begin(), blocks.end());

    // A deposit made without room (none was ready) gets its vectors here.
    if (frames == nullptr)
        frames = std::make_shared<std::vector<AnalysisFrame>>();
    const auto& history = lufsMeter.frameHistory();
    frames->assign (history.begin(), history.end());
    if (lufsMeter.openFrame().count > 0)
        frames->push_back (lufsMeter.openFrame());

    if (rmsMeter == nullptr)
    {
        replacedCustomFrames = std::move (customFrames); // freed with the deposit
        return;
    }

    if (customFrames == nullptr)
        customFrames = std::make_shared<std::vector<CustomRmsFrame>>();
    const auto& customHistory = rmsMeter->getFrameHistory();
    customFrames->assign (customHistory.begin(), customHistory.end());
    if (rmsMeter->getOpenFrame().count > 0)
        customFrames->push_back (rmsMeter->getOpenFrame());
}
