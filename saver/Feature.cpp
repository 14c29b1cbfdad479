#include "saver/Feature.h"

namespace glim {

Feature::Feature() : Form(QStringLiteral("Feature"), platform::FormDesign{}, {}) {}

}  // namespace glim
