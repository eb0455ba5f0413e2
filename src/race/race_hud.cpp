/*
 * Drives one player's race panel: speed, lap times and a minimap with a dot per car. start() hides
 * the panel and finds the lap counter and the route; update() then waits for initDone and checks
 * that the panel has an owner before it touches texts or map. buildMap runs until it succeeds once
 * and sets mapMin_, mapSize_ and scale_, which toMap needs for the road dots and later for the
 * moving cars. carDots_ uses the same slot numbers as the lap counter's carController.
 */
#include "race/race_hud.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "car/car_controller.h"
#include "platform/assets/reflect.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/route/waypoint_circuit.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "race/lap_counter.h"
#include "race/track/minimap_color.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

// Spaced evenly along the route: a 900 unit lap gets a dot every 10 units.
constexpr int kTrackDots = 90;
constexpr float kMapMargin = 8;  // reference pixels kept free round the map
constexpr float kGroundProbe = 0.5f;  // units above and below the route where its ground is looked for
// What is not ground: cars (on the grid at the start) and walls.
constexpr int kGroundLayers = vexa::kAllLayers & ~((1 << kLayer_Car) | (1 << kLayer_CarSelection) | (1 << kLayer_Wall));

} // namespace

void RaceHud::reflect(Fields<RaceHud>& f) {
    f("playerNumber", &RaceHud::playerNumber)("Txt_Speed", &RaceHud::Txt_Speed)("Txt_LastLap", &RaceHud::Txt_LastLap)(
        "Txt_BestLap", &RaceHud::Txt_BestLap)("obj_Minimap", &RaceHud::obj_Minimap)(
        "trackDotSize", &RaceHud::trackDotSize)("carDotSize", &RaceHud::carDotSize)("trackColor", &RaceHud::trackColor)(
        "stretchTags", &RaceHud::stretchTags)("stretchColors", &RaceHud::stretchColors);
}

std::string RaceHud::formatLapTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return "--";
    // Rounding to whole milliseconds before splitting carries over properly: 59.9996 becomes 60000
    // ms and shows as "1:00.000", not as 60 seconds. Below a minute the minutes are left out, so
    // 9.05 shows as "9.050".
    const long long ms = std::llround(static_cast<double>(seconds) * 1000);
    const long long m = ms / 60000, s = ms / 1000 % 60, f = ms % 1000;
    return m > 0 ? fmt::format("{}:{:02}.{:03}", m, s, f) : fmt::format("{}.{:03}", s, f);
}

// Takes the colour of the chassis renderer, made opaque. A car without that part gets a palette
// colour by slot, starting over after six: slot 7 gets entry 1.
Color RaceHud::carColor(const GameObject& car, int slot) {
    if (const Transform* chassis = car.transform().find("Grp_BodyPlusBlobShadow/Grp_Body/Chassis"))
        if (const auto* r = chassis->gameObject().getComponent<MeshRenderer>()) return {r->color.r, r->color.g, r->color.b, 1};
    static constexpr Color kPalette[] = {{0.9f, 0.2f, 0.15f}, {0.15f, 0.45f, 0.95f}, {0.95f, 0.8f, 0.1f},
                                         {0.2f, 0.75f, 0.3f},  {0.7f, 0.3f, 0.85f},  {0.95f, 0.5f, 0.1f}};
    return kPalette[static_cast<size_t>(std::max(slot, 0)) % std::size(kPalette)];
}

void RaceHud::start() {
    if (stretchTags.size() != stretchColors.size())
        engine().log().warn(fmt::format("{}: RaceHud: {} stretch tags but {} stretch colours; a tag without a colour "
                                        "shows in the track colour",
                                        gameObject().name, stretchTags.size(), stretchColors.size()));
    // Nothing shows until the roster says whose panel this is.
    showPanel(false);
    if (GameObject* line = engine().find(kObject_StartLine_lapCounter)) lapCounter_ = line->getComponent<LapCounter>();
    if (GameObject* path = engine().find(kObject_Track_Path)) route_ = path->getComponent<WaypointCircuit>();
}

void RaceHud::update() {
    if (!lapCounter_ || !lapCounter_->initDone) return;
    // A playerNumber below 1 becomes a huge unsigned slot and fails the size check below.
    const auto slot = static_cast<size_t>(playerNumber - 1);
    // Player 2's panel belongs to a second human only.
    const bool mine = slot < lapCounter_->carController.size() && lapCounter_->carController[slot] &&
                      (playerNumber != 2 || !lapCounter_->player2IsManageByCPU);
    if (!mine) {
        gameObject().setActive(false);
        return;
    }
    if (!shown_) showPanel(true);
    updateTexts();
    // Tried again in each update until the map can be built, for example while the route has no
    // length.
    if (!mapBuilt_) mapBuilt_ = buildMap();
    if (mapBuilt_) updateMap();
}

// Switches the children and leaves this object active, because update() has to keep running to
// show them later.
void RaceHud::showPanel(bool show) {
    shown_ = show;
    for (int i = 0; i < transform().childCount(); ++i) transform().child(i)->gameObject().setActive(show);
}

void RaceHud::updateTexts() {
    const auto slot = static_cast<size_t>(playerNumber - 1);
    // update() has already checked that this slot exists and holds a car.
    const CarController* car = lapCounter_->carController[slot];
    // The cast cuts the fraction off: 87.9 shows as 87.
    if (Txt_Speed) Txt_Speed->text = std::to_string(static_cast<int>(car->Vexa_KMH()));
    const std::vector<float>& laps = lapCounter_->lapTimes(slot);
    if (Txt_LastLap) Txt_LastLap->text = laps.empty() ? "--" : formatLapTime(laps.back());
    if (Txt_BestLap) Txt_BestLap->text = laps.empty() ? "--" : formatLapTime(*std::min_element(laps.begin(), laps.end()));
}

Vector2 RaceHud::toMap(Vector3 world) const {
    // North (+z) up; the map is centred in the panel.
    const Vector2 used = mapSize_ * scale_;
    // mapMin_.y holds the smallest z. With a minimum x of -50, a width of 100 and a scale of 2, x
    // = -50 lands at -100, x = 0 at 0 and x = 50 at 100.
    return {(world.x - mapMin_.x) * scale_ - used.x / 2, (world.z - mapMin_.y) * scale_ - used.y / 2};
}

Color RaceHud::roadColorAt(Vector3 routePoint) const {
    const auto* world = engine().findModule<PhysicsWorld>();
    vexa::RaycastHit hit;
    // The ray starts above the route point and is twice the probe long, so it ends the same
    // distance below it. With no hit the road keeps the track colour.
    if (!world || !world->raycast(routePoint + Vector3::up() * kGroundProbe, Vector3::down(), hit, 2 * kGroundProbe,
                                  kGroundLayers))
        return trackColor;
    const GameObject* ground = hit.gameObject();
    // The setting's colour for its ground, else the HUD's own for the ground's tag.
    if (const auto* own = ground ? ground->getComponent<MinimapColor>() : nullptr) return own->color;
    // Stops at the shorter of the two lists; the first matching tag wins.
    for (size_t k = 0; ground && k < stretchTags.size() && k < stretchColors.size(); ++k)
        if (ground->tag == stretchTags[k]) return stretchColors[k];
    return trackColor;
}

// Needs obj_Minimap, which buildMap checks before its first call.
Image& RaceHud::dot(const std::string& name, float size, Color color) {
    GameObject& o = engine().createObject(name, gameObject().scene());
    o.transform().setParent(&obj_Minimap->transform(), false);
    auto& rt = o.addComponent<RectTransform>();
    rt.sizeDelta = {size, size};
    auto& img = o.addComponent<Image>();
    img.sprite = "circle";
    img.color = color;
    img.raycastTarget = false;
    return img;
}

// The failing returns come before the first dot is created, so repeated attempts leave no
// duplicates behind.
bool RaceHud::buildMap() {
    if (!obj_Minimap || !route_ || route_->length() <= 0) return false;
    const auto* panel = obj_Minimap->getComponent<RectTransform>();
    if (!panel) return false;
    panelSize_ = panel->sizeDelta;
    const float length = route_->length();
    // The bounds start inside out, so the first point sets both corners.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    std::vector<Vector3> points;
    for (int i = 0; i < kTrackDots; ++i) {
        // The last dot sits at 89/90 of the length, so on a closed route it does not fall on the
        // first one.
        const Vector3 p = route_->getRoutePoint(length * static_cast<float>(i) / kTrackDots).position;
        points.push_back(p);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.z)};
    }
    mapMin_ = lo;
    // At least one unit each way, so a route that is straight along an axis does not cause a
    // division by zero.
    mapSize_ = {std::max(hi.x - lo.x, 1.0f), std::max(hi.y - lo.y, 1.0f)};
    // The smaller scale fits both directions and keeps the proportions: a 216 by 116 panel leaves
    // 200 by 100, and a 400 by 100 track gives min(0.5, 1) = 0.5.
    scale_ = std::min((panelSize_.x - 2 * kMapMargin) / mapSize_.x, (panelSize_.y - 2 * kMapMargin) / mapSize_.y);
    // The road is made before the cars, so the car dots are drawn over it.
    for (size_t i = 0; i < points.size(); ++i)
        dot("Road_" + std::to_string(i), trackDotSize, roadColorAt(points[i]))
            .getComponent<RectTransform>()
            ->anchoredPosition = toMap(points[i]);
    const auto mine = static_cast<size_t>(playerNumber - 1);
    for (size_t slot = 0; slot < lapCounter_->carController.size(); ++slot) {
        const CarController* car = lapCounter_->carController[slot];
        if (!car) {
            // The empty entry keeps the dot index equal to the car's slot.
            carDots_.push_back(nullptr);
            continue;
        }
        const bool player = slot == mine;
        // The player's own dot: bigger, with a white ring round it, and drawn last so it stays on top.
        Image& d = dot("Car_" + std::to_string(slot + 1), carDotSize * (player ? 1.5f : 1.0f),
                       carColor(car->gameObject(), static_cast<int>(slot)));
        carDots_.push_back(d.getComponent<RectTransform>());
    }
    if (mine < carDots_.size() && carDots_[mine]) {
        RectTransform* own = carDots_[mine];
        own->transform().setSiblingIndex(own->transform().parent()->childCount() - 1);
        Image& ring = dot("Player_Ring", carDotSize * 2.1f, Color::white());
        ring.sprite = "ring";
        // As a child of the player's dot the ring moves along with it, and updateMap need not know
        // about it. At a carDotSize of 10 the dot is 15 wide and the ring 21.
        ring.transform().setParent(&own->transform(), false);
    }
    return true;
}

void RaceHud::updateMap() {
    // Both sizes are checked because the dots were created once, from the cars present at that
    // time. A dot whose car is gone stays where it was.
    for (size_t slot = 0; slot < carDots_.size() && slot < lapCounter_->carController.size(); ++slot) {
        const CarController* car = lapCounter_->carController[slot];
        if (carDots_[slot] && car) carDots_[slot]->anchoredPosition = toMap(car->transform().position());
    }
}

} // namespace vexa_game
