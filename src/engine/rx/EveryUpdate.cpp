#include "engine/rx/EveryUpdate.hpp"

#include "engine/core/Scene.hpp"

namespace engine {

Observable<std::int64_t> EveryUpdate() { return Scene::Current().EveryUpdate(); }

}  // namespace engine
