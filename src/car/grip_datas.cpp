/*
 * Binds the fields of a surface row, and the list of rows in the table, to the names they are
 * reflected under; the lookup by tag happens elsewhere.
 */
#include "car/grip_datas.h"

#include "platform/assets/field_traits.h"

namespace vexa_game {

void _Surface::reflect(vexa::Fields<_Surface>& f) {
    f("_Tag", &_Surface::_Tag)("CoeffZWhenCarIsSlow", &_Surface::CoeffZWhenCarIsSlow)(
        "GripForward", &_Surface::GripForward)("BrakeForce", &_Surface::BrakeForce)(
        "SlideCoeff", &_Surface::SlideCoeff)("SlideEulerAngleY", &_Surface::SlideEulerAngleY);
}

void grip_Datas::reflect(vexa::Fields<grip_Datas>& f) {
    f("listOfSurface", &grip_Datas::listOfSurface);
}

} // namespace vexa_game
