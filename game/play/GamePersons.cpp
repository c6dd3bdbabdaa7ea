// Removing a person from its list.
#include "game/play/GamePersons.h"

#include "core/ZelGuard.h"
#include "game/play/GameHost.h"

namespace zel {

void DeletePers(const TPlay& Play, tPersonArr& Persons, std::int32_t Index) {
    tPerson& person = At(Persons, Index);
    IHostEffects& effects = Play.Host.Effects();
    if (!person.EffectList.empty() && effects.HasList(person.EffectList))
        effects.DeleteList(person.EffectList);
    Persons.erase(Persons.begin() + Index);
}

}  // namespace zel
