// The md front's settings start from the defaults their members give.
#include "sim/md/MdFrontConfig.h"

namespace talvo::sim {

MdFrontConfig::MdFrontConfig() = default;

}  // namespace talvo::sim
