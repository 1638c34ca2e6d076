// The question the builder asks of each screen it makes: from every way in, can the player reach every way
// out, and is every place to stand reachable from some way in?
#pragma once
#include <string>

#include "world/move_model.h"
#include "world/screen_links.h"

namespace orbworld {

bool screenPlayable(const MoveModel& model, const WorldMap& map, int screen, const ScreenPlan& plan);

}  // namespace orbworld
