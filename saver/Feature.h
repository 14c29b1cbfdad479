#pragma once
// The interrupt menu. This stage of the module has only the window itself:
// loading it gives an empty window of that name; its buttons, counts and
// time-out are built next.
#include "platform/Form.h"

namespace glim {

class Feature : public platform::Form {
 public:
  Feature();
};

}  // namespace glim
