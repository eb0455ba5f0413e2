# AI drivers: the driver, difficulty tables, trigger zones and side contacts.
list(APPEND VEXA_GAME_SOURCES
  src/ai/ai_components.cpp
  src/ai/car_ai.cpp
  src/ai/car_ai_routines.cpp
  src/ai/car_ai_wrong_way.cpp
  src/ai/car_tag.cpp
  src/ai/check_other_car_collision.cpp
  src/ai/difficulty_manager.cpp
  src/ai/triggers_ai.cpp
)
