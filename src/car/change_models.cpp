/*
 * Registers the model parents under their field names, so a template can fill them in; the
 * component has no behaviour of its own.
 */
#include "car/change_models.h"

#include "platform/assets/field_traits.h"

namespace vexa_game {

void ChangeModels::reflect(vexa::Fields<ChangeModels>& f) {
    f("SeeInspector", &ChangeModels::SeeInspector)("carBodyParent", &ChangeModels::carBodyParent)(
        "wheel_FL_Parent", &ChangeModels::wheel_FL_Parent)("wheel_FR_Parent", &ChangeModels::wheel_FR_Parent)(
        "wheel_RL_Parent", &ChangeModels::wheel_RL_Parent)("wheel_RR_Parent", &ChangeModels::wheel_RR_Parent);
}

} // namespace vexa_game
