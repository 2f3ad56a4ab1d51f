#pragma once
// The screen list: every screen, its elements in creation order, where they stand and what they
// are given to do there, in the order that the arrows, the DETAIL label and the Space key follow.
#include <vector>

#include "engine/runtime.h"
#include "shell/app.h"

namespace sel {

[[nodiscard]] std::vector<ScreenDef> buildScreens(App& app);

}  // namespace sel
