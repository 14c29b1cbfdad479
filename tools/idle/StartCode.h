#pragma once
#include <QString>

namespace idle {

// Why a program start with this code failed, in words: "does not exist",
// "is not executable"...
QString startFailure(int code);

}  // namespace idle
