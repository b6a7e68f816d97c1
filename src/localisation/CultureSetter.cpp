#include "localisation/CultureSetter.h"

#include <clocale>
#include <locale>

namespace hw {

void CultureSetter::Initialize() {
    // Our own formatting (platform/io/Culture.h) is en-US already; this keeps the C and C++
    // libraries' number and time forms from following the device as well.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    std::locale::global(std::locale(std::locale(), std::locale::classic(), std::locale::numeric));
}

}  // namespace hw
