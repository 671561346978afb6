#pragma once

#include <ostream>

// An INST and a VOCAL processor in one process, each on its own audio thread: learns
// section A (MATCH TO INST, play, STOP), plays on and checks with libebur128 that the VOCAL
// comes out at the INST's loudness plus the section offset. True when it does within 0.1 LU.
bool runLinkedSession (std::ostream& out);
