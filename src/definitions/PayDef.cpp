/*
 * Takes a currency's live amount from the Target of its bound number.
 */
#include "definitions/PayDef.h"

#include "town/BENumber.h"

namespace hw {

double PayDef::Amount() const {
    return Number ? Number->Target() : 0.0;
}

}  // namespace hw
