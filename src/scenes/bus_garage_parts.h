#pragma once
// The garage's parts as a bus is built with them: the option tables of
// data/buses.json ("garage"), the rim shapes, the spoilers on the roof and the
// number-plate surfaces. Every bus carries all of them; its CustomizationsGetter
// picks the ones the player chose.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/present/material.h"
#include "platform/present/mesh.h"
#include "scenes/bus_templates.h"

namespace game::scenes {

/// Reads the "garage" entry of data/buses.json; throws DataError naming the file, the entry and
/// the rule. Every table holds exactly as many options as the garage offers.
GarageOptions GarageOptionsFromJson(const nlohmann::json& garage, const std::string& fileName);

/// A rim in its wheel's frame (the axle along X), its face outwards: towards -X on the left,
/// +X on the right. Shared by every bus (one mesh per design and side).
platform::MeshPtr RimMesh(const RimDesign& design, bool left);

/// Where a bus's spoilers stand: the roof's height, the back of the bus (local Z) and its width.
struct RoofBack {
  float roof = 3.0f;
  float back = -5.0f;
  float width = 2.5f;
};

/// The spoilers "Spoiler1".."SpoilerN" under `parent`, each hidden; painted ones use `paint`.
std::vector<platform::Ref<platform::GameObject>> BuildSpoilers(
    const std::vector<SpoilerDesign>& designs, const platform::MaterialPtr& paint,
    platform::Transform& parent, const RoofBack& at);

/// The number-plate surfaces, one per plate colour (shared: never recoloured).
std::vector<platform::MaterialPtr> PlateMaterials(const std::vector<platform::Color>& plates);

}  // namespace game::scenes
