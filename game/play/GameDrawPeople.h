#pragma once
// Drawing the figures of the shop floor: customers with their shadow, highlight, hearts and
// effects; stations with their pictures, dirt, served customer and pictograms; the customers
// carried at the mouse; and the two effects that follow customers, the wish pictogram and the
// couple heart that flies between the members of a pair. Drawing also sets the software cursor
// when the mouse is over something the player can take or click.
#include <cstdint>
#include <string>

#include "game/play/Game.h"
#include "game/play/Play.h"

namespace zel {

// The wish pictogram's picture for the customer's wish ("wo" inserted for the women's types 5 to
// 8); empty for a wish without one.
std::string WishPictogram(tZoneTypes Wish, std::int32_t TypeIndex);

// The customers of walk graph Graph (0 street, 1 shop) in depth order, or only customer Single
// (all when Single < 0). ShowBoothCustomers draws a customer served in a fitting booth too.
void DrawPersons(const TPlay& Play, const std::string& Surface, std::int32_t Graph, tPersonArr& Persons,
                 tZonesArr& Zones, std::int32_t Single, bool ShowBoothCustomers, bool DrawHearts,
                 bool DrawEffects);

// The heart row of customer Index; Offset is the offset of a carried customer.
void DrawIcons(const TPlay& Play, std::int32_t Index, const std::string& Surface, TPoint Offset,
               const tPersonArr& Persons);

// The zones (all when Single < 0, else zone Single); DrawServed draws the customer served in a
// zone, with its hearts when DrawServedHearts.
void DrawZones(const TPlay& Play, const std::string& Surface, tPersonArr& Persons, tZonesArr& Zones,
               std::int32_t Single, bool DrawServed, bool DrawServedHearts);

// The up to three customers the player carries, 80 px apart to the right of the cursor.
void DrawPersonUnderMouse(const TPlay& Play, const std::string& Surface, tPersonArr& Persons,
                          tZonesArr& Zones);

// One carried customer in slot Slot (0 to 2), with its carry animation, drop preview, pictogram,
// hearts, markers and effects.
void DrawPersonUnderMouseN(const TPlay& Play, const std::string& Surface, tPersonArr& Persons,
                           tZonesArr& Zones, std::int32_t Index, TPoint Offset, std::int32_t Slot);

// The carry animation's frame at Now: round(|Speed x Now / 1000| / SpeedAnimeDrag) mod Frames,
// the product wrapping as a 32-bit integer does. -1 when there is no frame to take (no frames, or
// a SpeedAnimeDrag of 0).
std::int32_t CarryFrame(std::int32_t Speed, TTick Now, std::int32_t SpeedAnimeDrag, std::int32_t Frames);

// Starts the wish pictogram of customer Index of Persons when it has none and stands.
void CreatePersEffect(const TPlay& Play, std::int32_t Index, tPersonArr& Persons);

// Starts the couple heart of pair leader Index of the customers.
void CreateParaEffect(const TPlay& Play, std::int32_t Index);

// The couple heart's flight path from pair member Index to its partner: the script written into
// its path function, and how often it throws hearts.
std::string ParaHeartScript(TPoint Start, TPoint End, std::int32_t& ThrowInterval);

// Aims the couple heart of customer Index again, from its anchor to its partner's.
void SetPosToParaEffect(const TPlay& Play, std::int32_t Index);

}  // namespace zel
