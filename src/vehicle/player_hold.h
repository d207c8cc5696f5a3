#pragma once
// Taking the player's vehicle out of the player's hands and giving it back, for the
// components of every mode that stop the bus at a point. Each step acts on whatever
// vehicle the registry calls the active player vehicle at that moment, and does
// nothing when there is none.
#include "platform/core/platform.h"

namespace game::player_hold {

/// Both tweens of a glide onto a pose last this long.
inline constexpr float kGlideSeconds = 1.0f;

/// Zeroes the vehicle's velocity once; it may roll again afterwards.
void StopVelocity();
/// Brings the vehicle's velocity to zero over `seconds`, without holding it.
void StopVelocityInTime(float seconds);
/// Makes the vehicle's body kinematic: only the game moves it now.
void Hold();
/// Gives the body back to the physics and control back to the player.
void Release();
void SetControl(bool on);
/// The player camera goes behind the vehicle.
void ForceThirdPerson();
/// Moves the vehicle onto `position` and turns it to `pose`'s rotation, the shortest way,
/// in kGlideSeconds each.
void Glide(const platform::Vec3& position, const platform::Transform& pose);

}  // namespace game::player_hold
